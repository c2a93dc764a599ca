#include "engine/render/screen.h"
#include "services/global_variables.h"
#include "services/lx_remove.h"
#include "services/underground_settings.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

class GlobalStateTest : public eng::test::EngineTest {
protected:
    // As the start-up driver makes it: named, persistent.
    GlobalVariables* createGlobal() {
        eng::GameObject* o = make(std::string(GlobalVariables::kObjectName));
        engine().scenes().dontDestroyOnLoad(o);
        return o->addComponent<GlobalVariables>();
    }
};

TEST_F(GlobalStateTest, CreationStopsTheScreenSleepingAndStartsEmpty) {
    // Makes sure the setting differs beforehand, so that the later check proves the creation
    // changed it.
    ASSERT_NE(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
    EXPECT_EQ(GlobalVariables::find(), nullptr);
    GlobalVariables* g = createGlobal();
    EXPECT_EQ(eng::Screen::sleepTimeout(), eng::SleepTimeout::NeverSleep);
    EXPECT_EQ(GlobalVariables::find(), g);
    EXPECT_EQ(g->global_postpread, "");
    EXPECT_EQ(g->ageVerifYear, 0);
    EXPECT_FALSE(g->familyApp);
    EXPECT_TRUE(g->appSpotsImgAndroid.empty());
}

TEST_F(GlobalStateTest, EveryFieldIsRegisteredUnderItsName) {
    const eng::TypeInfo& t = GlobalVariables::staticType();
    for (const char* f : {"global_app_query",
                          "global_app_name",
                          "global_app_build_id",
                          "global_postpread",
                          "optimizeAppSlow",
                          "optimizeOriginalWidth",
                          "optimizeOriginalHeight",
                          "newResolutionWidth",
                          "newResolutionHeight",
                          "appSpotlistArrayAndroid",
                          "appSpotlistArrayIOS",
                          "appSpotlistArrayIOSPremium",
                          "appSpotlistArrayWindows",
                          "appSpotNumberAndroid",
                          "appSpotNumberIOS",
                          "appSpotNumberIOSPremium",
                          "appSpotNumberWindows",
                          "appSpotsImgAndroid",
                          "appSpotsImgIOS",
                          "appSpotsImgIOSPremium",
                          "appSpotsImgWindows",
                          "shopSpotlistArrayAndroid",
                          "shopSpotlistArrayIOS",
                          "shopSpotlistArrayWindows",
                          "shopSpotNumberAndroid",
                          "shopSpotNumberIOS",
                          "shopSpotNumberWindows",
                          "shopSpotsImgAndroid",
                          "shopSpotsImgIOS",
                          "shopSpotsImgWindows",
                          "familyApp",
                          "ageVerification",
                          "ageVerifYear",
                          "TagForChildDirectedTreatment",
                          "minimumRatingAge"})
        EXPECT_NE(t.field(f), nullptr) << f;
    EXPECT_EQ(t.fields.size(), 35u);
}

TEST_F(GlobalStateTest, SurvivesSceneLoadsAndALaterCopyRemovesItself) {
    // The scene's builder makes nothing, so an object found after the load can only be the one
    // carried over.
    engine().scenes().registerBuilder("next", [](eng::Engine&) {});
    engine().scenes().setBuildList({"start", "next"});
    GlobalVariables* g = createGlobal();
    g->global_postpread = "pread";
    ASSERT_TRUE(engine().scenes().loadSceneNow("next"));
    ASSERT_EQ(GlobalVariables::find(), g);

    eng::Ref<GlobalVariables> copy(make("copy")->addComponent<GlobalVariables>());
    frames(1);
    EXPECT_FALSE(copy);
    EXPECT_EQ(GlobalVariables::find()->global_postpread, "pread");
}

class UndergroundTest : public eng::test::EngineTest {
protected:
    // The fields are filled in after the component is added, so it must not read them before its
    // first frame; callers run a frame before checking the settings.
    undergroundSettings* make_(bool emulate) {
        auto* u = make("Underground")->addComponent<undergroundSettings>();
        u->emulateUnderground = emulate;
        u->debugOn = true;
        // The last value of an entry chooses between combining with the stored value (true) and
        // replacing it (false). Combining adds integers and puts the preset text in front of the
        // stored text.
        u->presetSettings = {
            {"qvInt", valuetype::Integer, 5, "", 0, true},
            {"qvFloat", valuetype::Float, 0, "", 1.5f, false},
            {"qvText", valuetype::String, 0, "pre-", 0, true},
        };
        return u;
    }
};

TEST_F(UndergroundTest, PresetsAppliedOnce) {
    eng::Settings::setInt("qvInt", 10);
    eng::Settings::setFloat("qvFloat", 4);
    eng::Settings::setString("qvText", "stored");
    make_(true);
    frames(1);
    // 10 stored + 5 preset = 15, the float 4 is replaced by 1.5, and "pre-" goes in front of
    // "stored".
    EXPECT_EQ(eng::Settings::getInt("qvInt"), 15);
    EXPECT_FLOAT_EQ(eng::Settings::getFloat("qvFloat"), 1.5f);
    EXPECT_EQ(eng::Settings::getString("qvText"), "pre-stored");
    EXPECT_EQ(eng::Settings::getInt("QuorvelUndergroundValuesSetted"), 1);
    EXPECT_TRUE(eng::log::contains("Underground Settings (Int):15"));
    EXPECT_TRUE(eng::log::contains("Underground Settings (Float): 1.5"));
    EXPECT_TRUE(eng::log::contains("Underground Settings (String): pre-stored"));

    // A second start, even with other entries, changes nothing.
    auto* again = make_(true);
    // If the marker were ignored, this entry would raise the value from 15 to 115.
    again->presetSettings[0].intValue = 100;
    frames(1);
    EXPECT_EQ(eng::Settings::getInt("qvInt"), 15);
    EXPECT_EQ(eng::Settings::getString("qvText"), "pre-stored");

    auto* reset = make_(true);
    reset->QuorvelUndergroundValueResetForTest = true;
    frames(1);
    // The reset flag lets the presets run again despite the marker. They combine with what is
    // stored now, so 15 + 5 = 20, not 15.
    EXPECT_EQ(eng::Settings::getInt("qvInt"), 20);
}

TEST_F(UndergroundTest, OrdinaryBuildsAreLeftAlone) {
    make_(false);
    frames(1);
    EXPECT_FALSE(eng::Settings::hasKey("qvInt"));
    EXPECT_FALSE(eng::Settings::hasKey("QuorvelUndergroundValuesSetted"));
}

class UndergroundBuildTest : public UndergroundTest {
    void SetUp() override {
        // The base set-up has to run first, because the identifier belongs to the engine's
        // application object.
        UndergroundTest::SetUp();
        engine().application().identifier = "com.quorvel.underground.eggs";
    }
};

TEST_F(UndergroundBuildTest, IdentifierSelectsTheVariant) {
    make_(false);
    frames(1);
    // Emulation is off, so the identifier alone triggers the presets; nothing was stored under the
    // key, so 0 + 5 = 5.
    EXPECT_EQ(eng::Settings::getInt("qvInt"), 5);
}

TEST_F(GlobalStateTest, LxRemoveHidesOutsideTheLabel) {
    eng::GameObject* hidden = make("Label Logo");
    hidden->addComponent<lxRemove>();
    // No frame is run: the object is hidden as soon as the component is added. That is also why
    // the second half needs a new object after the identifier changes.
    EXPECT_FALSE(hidden->activeSelf());

    engine().application().identifier = "com.lanternix.eggs";
    eng::GameObject* kept = make("Label Logo 2");
    kept->addComponent<lxRemove>();
    EXPECT_TRUE(kept->activeSelf());
}

}  // namespace
}  // namespace qv::test
