// The start-up driver: its defaults, the pass marker, the start rules of the age and consent
// keys, the app query it stores, and where each exit of the pre-ad leads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/calendar.h"
#include "engine/core/settings.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/resources.h"
#include "start_up_fixture.h"

namespace qv::test {
namespace {

// Starts the start-up scene on a test engine and checks what the driver leaves in its own fields,
// in the global state object and in the stored settings. A test first stores settings or sets
// setUpDriver, a callback that edits the driver's fields, then calls startUp() and reads the
// results through driver() and GlobalVariables::find(). Hooks and settings meant for a pass must
// be in place before its startUp(). fresh() gives the next case a clean start, while a second
// startUp() without it finds the global object of the first and becomes the post-ad pass.
class Driver : public StartUpTest {};

// An empty text and a version code of 0 both count as unset. The query is built after the defaults
// have gone in, since its app_ver, app_name and app_id carry the substituted values.
TEST_F(Driver, EmptySettingsGetTheirDefaultsEachWithAWarning) {
    setUpDriver = [](CallJavaBridge& d) {
        d.myAppName = d.myAppVersion = d.myBundleIdentifierAndroid = d.myBundleVersion = "";
        d.myBundleVersionCode = 0;
    };
    startUp();
    CallJavaBridge* d = driver();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->myAppName, "test");
    EXPECT_EQ(d->myAppVersion, "1.0");
    EXPECT_EQ(d->myBundleIdentifierAndroid, "com.quor.preadplugintest");
    EXPECT_EQ(d->myBundleVersion, "1.0");
    for (const char* setting : {"myBundleIdentifierAndroid", "myAppVersion", "myBundleVersion",
                                "myBundleVersionCode", "myAppName"})
        EXPECT_EQ(eng::log::count("NO " + std::string(setting) +
                                  " in CallJavaBridge FOUND!!!! - Setting id to standard id."),
                  1)
            << setting;
    const std::string& query = GlobalVariables::find()->global_app_query;
    EXPECT_TRUE(
        query.starts_with("own_apps=&app_ver=1.0&app_name=test&app_id=com.quor.preadplugintest&"));
}

TEST_F(Driver, SetSettingsGiveNoWarnings) {
    startUp();
    EXPECT_FALSE(eng::log::contains("in CallJavaBridge FOUND"));
}

// With this bundle identifier the two flags lose to the name: the callback sets both to true, yet
// they read false after the start, in the driver and in the copies kept in the global state.
TEST_F(Driver, UndergroundBuildHasNeitherFamilyFlagNorAgeGate) {
    setUpDriver = [](CallJavaBridge& d) {
        d.myBundleIdentifierAndroid = "com.quorvel.eggs.underground.free";
        d.familyApp = true;
        d.ageVerification = true;
    };
    startUp();
    EXPECT_FALSE(driver()->familyApp);
    EXPECT_FALSE(driver()->ageVerification);
    EXPECT_FALSE(GlobalVariables::find()->familyApp);
    EXPECT_FALSE(GlobalVariables::find()->ageVerification);
}

TEST_F(Driver, FirstPassCreatesTheGlobalStateAndASecondPassIsThePostAd) {
    // Both counters start above zero, so the zeros read after the pass prove a reset. The fallback
    // of -1 in those reads tells a stored 0 from a missing key.
    eng::Settings::setInt("qvratingNoMoreSession", 3);
    eng::Settings::setInt("HomeButtonPressedInGame", 1);
    setUpDriver = [](CallJavaBridge& d) { d.familyApp = true; };
    startUp();
    GlobalVariables* global = GlobalVariables::find();
    ASSERT_TRUE(global);
    EXPECT_EQ(global->global_postpread, "pread");
    EXPECT_EQ(driver()->prePostAd, "pread");
    // Living in the persistent scene is what lets this object outlast a scene change and mark the
    // next pass as the post-ad.
    EXPECT_EQ(global->gameObject().scene(), &engine().scenes().persistentScene());
    EXPECT_TRUE(global->familyApp);
    EXPECT_EQ(eng::Settings::getInt("qvratingNoMoreSession", -1), 0);
    EXPECT_EQ(eng::Settings::getInt("HomeButtonPressedInGame", -1), 0);

    // No fresh() here: the object of the first pass must still be there. The flag is now false in
    // the driver, so a true in the global state can only be left over from the first pass.
    setUpDriver = [](CallJavaBridge& d) { d.familyApp = false; };
    startUp();
    EXPECT_EQ(engine().findAll(GlobalVariables::kObjectName).size(), 1u);
    EXPECT_EQ(GlobalVariables::find(), global);
    EXPECT_EQ(global->global_postpread, "postad");
    EXPECT_EQ(driver()->prePostAd, "postad");
    EXPECT_EQ(driver()->myPreADUrl, "/android/ad/postad/postad.pl");
    EXPECT_EQ(driver()->myRedirectURL, "/android/ad/pread/redirect.pl");
    EXPECT_TRUE(global->familyApp) << "the family flag is never set back";
}

TEST_F(Driver, AgeAndConsentKeysAtStart) {
    withAgeGate = true;
    // Taken from the device clock, so the row with the child-directed presets holds in whatever
    // year the test runs.
    const int year = eng::DeviceClock::currentYear();
    struct Case {
        const char* name;
        bool childDirected, ageGate, noGate;
        std::optional<int> age, consent, selection;  // stored before the start
        std::optional<int> ageAfter, consentAfter, selectionAfter;
        int globalYear;
    };
    // An empty optional means that the key is absent. In the first row a stored 1980, 0 and 30 are
    // overwritten: if the current year is 2024, they become 2020, 1 and 4. A globalYear of 0 means
    // that the start put no year into the global state, even where a stored one was kept, as with
    // 1990 in the third row.
    const Case cases[] = {
        {"child-directed presets", true, true, false, 1980, 0, 30, year - 4, 1, 4, year - 4},
        {"age without consent is asked again", false, true, false, 1990, 0, 30, {}, {}, {}, 0},
        {"age with consent stays", false, true, false, 1990, 1, 30, 1990, 1, 30, 0},
        {"no age gate: an adult", false, false, true, {}, 1, 30, 1900, {}, {}, 1900},
        {"no age gate keeps a known age", false, false, true, 2001, 1, 30, 2001, 1, 30, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the keys of the case before. Otherwise the fourth row, which needs a start without
        // an age, would find the 1990 of the third.
        fresh();
        auto put = [](const char* key, std::optional<int> v) {
            if (v) eng::Settings::setInt(key, *v);
        };
        put("QVAVerification", c.age);
        put("QVGDPRset", c.consent);
        put("QVmyAgeSelection", c.selection);
        setUpDriver = [&c](CallJavaBridge& d) {
            d.TagForChildDirectedTreatment = c.childDirected;
            d.ageVerification = c.ageGate;
            d.noAgeGateShow = c.noGate;
        };
        startUp();
        // The key is looked up first, since a stored 0 and a missing key are different results in
        // this table.
        auto read = [](const char* key) -> std::optional<int> {
            return eng::Settings::hasKey(key) ? std::optional<int>(eng::Settings::getInt(key))
                                              : std::nullopt;
        };
        EXPECT_EQ(read("QVAVerification"), c.ageAfter);
        EXPECT_EQ(read("QVGDPRset"), c.consentAfter);
        EXPECT_EQ(read("QVmyAgeSelection"), c.selectionAfter);
        EXPECT_EQ(GlobalVariables::find()->ageVerifYear, c.globalYear);
    }
}

TEST_F(Driver, QueryEndsWithTheVersionBlockOnlyWithAbout) {
    startUp();
    const std::string withAboutQuery = GlobalVariables::find()->global_app_query;
    EXPECT_TRUE(
        withAboutQuery.ends_with("&vaqv=145.4&vaam=AdMob1820GoogleAds400Analytics660&vaqvva=121"
                                 "&vawa=20160105&vagps=1820"))
        << withAboutQuery;
    EXPECT_EQ(GlobalVariables::find()->global_app_name, "surpriseeggs");
    EXPECT_EQ(GlobalVariables::find()->global_app_build_id, "com.quorvel.surpriseeggs");
    EXPECT_EQ(driver()->versionQuorvel, "V145.4");
    EXPECT_EQ(driver()->versionPatch, "145.4");

    // The second half needs a new start, because withAbout has to be off before the scene is
    // built.
    fresh();
    withAbout = false;
    startUp();
    const std::string& plain = GlobalVariables::find()->global_app_query;
    // The text from the last '&' is the final field, so finding gmemory there shows that nothing
    // was appended after it.
    const size_t last = plain.rfind('&');
    EXPECT_TRUE(plain.substr(last).starts_with("&gmemory=")) << plain;
    EXPECT_EQ(plain.find("vaqv"), std::string::npos);
}

// A content folder of its own, whose shipped resources hold the build version text or not.
class DriverVersionText : public StartUpTest {
protected:
    // The base runs first, as the path below is built from the content folder that it leaves in
    // config. With an empty text no file is written, which is the missing-file case.
    void configure(eng::EngineConfig& config) override {
        StartUpTest::configure(config);
        if (!versionText.empty())
            std::ofstream(config.contentDir + "/resources/QVPversion.txt") << versionText;
    }
    // Read in configure(), so a change takes effect only after the next fresh().
    std::string versionText;
};

TEST_F(DriverVersionText, MissingTextShowsItsStandIn) {
    startUp();
    EXPECT_EQ(driver()->QVPVersion, "<=14");
}

TEST_F(DriverVersionText, LineFeedsAndTabsAreRemoved) {
    // The fixture was already configured with an empty text, hence the fresh() after this line.
    // The characters are dropped and not replaced by spaces: "2.3", line feed, tab, "7", line feed
    // gives "2.37".
    versionText = "2.3\n\t7\n";
    fresh();
    startUp();
    EXPECT_EQ(driver()->QVPVersion, "2.37");
}

TEST_F(Driver, AnotherPlatformSwitchesTheDriverOff) {
    // Changed before the start, because the driver decides then. It stays in the scene but
    // disabled, and it creates no global state.
    engine().application().platform = eng::Platform::IPhonePlayer;
    startUp();
    ASSERT_TRUE(driver());
    EXPECT_FALSE(driver()->enabled());
    EXPECT_FALSE(GlobalVariables::find());
}

TEST_F(Driver, ASecondDriverRemovesItself) {
    startUp();
    // The copy joins a scene that already has a driver. One frame later a single driver is left;
    // the test does not say which of the two it is.
    eng::GameObject* copy = engine().createObject("PreAd copy");
    copy->addComponent<CallJavaBridge>();
    frames(1);
    EXPECT_EQ(engine().findComponents<CallJavaBridge>(true).size(), 1u);
}

TEST_F(Driver, WithoutTheOptimizerBothOptimizerObjectsAreOff) {
    setUpDriver = [](CallJavaBridge& d) { d.useOptimizer = false; };
    startUp();
    EXPECT_FALSE(eng::find("Optimize Screen Resolution")->activeSelf());
    EXPECT_FALSE(eng::find("Background Screen Optimizer")->activeSelf());
}

// Every exit of the pre-ad screen takes the same next step.
TEST_F(Driver, NextStepAfterThePreAd) {
    struct Case {
        const char* name;
        bool postAd, family, ageGate;
        bool age, consent;
        const char* expect;  // "quit", "load", "gate", "consent"
    };
    // The rows also fix the precedence. The post-ad row knows age and consent and still quits, and
    // the family row has the age gate on with no age stored and still loads.
    const Case cases[] = {
        {"post-ad quits", true, false, true, true, true, "quit"},
        {"family app loads", false, true, true, false, false, "load"},
        {"no age gate loads", false, false, false, false, false, "load"},
        {"age and consent known load", false, false, true, true, true, "load"},
        {"age without consent asks consent", false, false, true, true, false, "consent"},
        {"no age asks the gate", false, false, true, false, false, "gate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        eng::GameObject* gate = engine().createObject("Quorvel Age Verification");
        eng::GameObject* consent = engine().createObject("GDPR");
        // Starts off, so finding it active later proves that the step switched it on.
        consent->setActive(false);
        setUpDriver = [&](CallJavaBridge& d) {
            d.familyApp = c.family;
            d.ageVerification = c.ageGate;
            d.GDPRCanvas = consent;
        };
        // Both objects move to the persistent scene to survive the scene load in startUp(). The
        // pointers above are used again after it.
        engine().scenes().dontDestroyOnLoad(gate);
        engine().scenes().dontDestroyOnLoad(consent);
        startUp();
        CallJavaBridge* d = driver();
        d->stopAllRoutines();  // no pre-ad: the step alone
        d->prePostAd = c.postAd ? "postad" : "pread";
        // Stored after the start on purpose. With the age gate on, the start rules erase an age
        // that has no consent, so the "consent" row would lose its 1985 and end at the gate.
        if (c.age) eng::Settings::setInt("QVAVerification", 1985);
        if (c.consent) eng::Settings::setInt("QVGDPRset", 1);
        d->nextStepAfterPreAd();
        const std::string expect = c.expect;
        EXPECT_EQ(d->dieApp, expect == "quit");
        // For the gate and consent rows neither condition comes true and the whole wait runs out,
        // which shows that no load or quit follows late.
        runUntil([this] { return sceneName() == "home" || engine().quitRequested(); }, 60);
        EXPECT_EQ(engine().quitRequested(), expect == "quit");
        EXPECT_EQ(sceneName(), expect == "load" ? "home" : "PrePostAd");
        if (expect == "consent") {
            EXPECT_TRUE(consent->activeSelf());
            EXPECT_FALSE(gate->activeSelf());
            EXPECT_TRUE(d->stopGUI);
        }
        if (expect == "gate") {
            EXPECT_TRUE(gate->activeSelf());
            EXPECT_TRUE(d->stopGUI);
        }
        if (expect == "load" && c.consent) {
            EXPECT_EQ(GlobalVariables::find()->ageVerifYear, 1985);
        }
    }
}

TEST_F(Driver, TheBackKeyLeavesThePreAdUnlessTheScreenIsStopped) {
    startUp();
    CallJavaBridge* d = driver();
    // With the routines stopped, nothing but the key can lead out of the scene.
    d->stopAllRoutines();
    d->stopGUI = true;
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    // The key has to be released, or the second keyDown below would not be a new press.
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(30);
    EXPECT_EQ(sceneName(), "PrePostAd") << "a stopped screen ignores the back key";
    d->stopGUI = false;
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    EXPECT_TRUE(runUntil([this] { return sceneName() == "home"; }, 60));
}

TEST_F(Driver, AResumeTurnsThePostAdPassIntoTheGame) {
    startUp();
    // The second start is what makes this the post-ad pass, whose next step would otherwise be to
    // quit.
    startUp();
    CallJavaBridge* d = driver();
    ASSERT_EQ(d->prePostAd, "postad");
    d->stopAllRoutines();
    // Pause and resume each get a frame, so that the driver sees both changes.
    engine().setPaused(true);
    frames(1);
    engine().setPaused(false);
    frames(1);
    EXPECT_EQ(d->prePostAd, "pread");
    d->nextStepAfterPreAd();
    EXPECT_FALSE(engine().quitRequested());
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200)) << "the game loads again";
}

TEST_F(Driver, TheNextSceneIsLoadedOncePerPass) {
    setUpDriver = [](CallJavaBridge& d) { d.debugOn = true; };
    startUp();
    CallJavaBridge* d = driver();
    d->stopAllRoutines();
    int loads = 0;
    // Adds 1 for a load of "home" and 0 for another scene. It is registered before the three
    // requests below, so it would also see a repeated load.
    engine().scenes().onSceneLoaded([&loads](eng::Scene& s) { loads += s.name() == "home"; });
    d->myloadLevel();
    d->myloadLevel();
    d->ageVerif();
    ASSERT_TRUE(runUntil([this] { return sceneName() == "home"; }, 200));
    // Leaves time for a second load to turn up before the count is read.
    frames(30);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(eng::log::count("Pread --- myloadLevel going through optimizer"), 1);
}

}  // namespace
}  // namespace qv::test
