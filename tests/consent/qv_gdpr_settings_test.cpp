// The consent settings menu: what it holds off while open and gives back, who may withdraw,
// the withdrawal itself, and the layout by screen shape.
#include <gtest/gtest.h>

#include "ads/ad_player.h"
#include "consent/consent_keys.h"
#include "consent/qv_gdpr_settings.h"
#include "consent_fixture.h"
#include "engine/gui/canvas.h"
#include "engine/input/scripted_input.h"
#include "engine/platform/ads/ads_system.h"
#include "engine/render/screen.h"
#include "engine/runtime.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

// An ads manager as the menu meets it: an object named "QuorvelAdsManager" with the flag.
class FakeAdsManager : public eng::Component {
    ENG_COMPONENT(FakeAdsManager, eng::Component)
public:
    bool dontShowBannerNow = false;
};
// The fake lives in this file's unnamed namespace, so the menu cannot name its type in C++.
// Registering the field under its string name is what makes the flag reachable from outside.
ENG_REGISTER(FakeAdsManager) {
    b.field("dontShowBannerNow", &FakeAdsManager::dontShowBannerNow);
}

// All cases use 2026 as the current year. 2010 gives 16 and may withdraw at step 1, but at step 2
// the same year may not, because that answer was given while under 16. 1900 at step 0 is the
// marker of a start without the age gate and counts as an adult. 0, 15 and 2027 lie outside 1900
// to 2026, so they are no answer and give no right to withdraw, even at step 1.
TEST(DeactivateWithdraw, OnlyPlayersOfSixteenOrMoreWhoWereAskedMayWithdraw) {
    struct Case {
        int year;
        int consentStep;
        bool may;
    };
    // A player answered under 16 and 16 since has given no consent to withdraw.
    for (const Case& c : {Case{1990, 1, true}, Case{1900, 0, true}, Case{2010, 1, true},
                          Case{2010, 2, false}, Case{2011, 2, false}, Case{2022, 2, false},
                          Case{0, 1, false}, Case{15, 1, false}, Case{2027, 1, false}})
        EXPECT_EQ(deactivateWithdraw::mayWithdraw(c.year, c.consentStep, 2026), c.may)
            << c.year << " step " << c.consentStep;
}

// Puts the menu together by hand from four bare panels, so the tests can watch which of them are
// active without the shipped scene around them.
class SettingsMenu : public ConsentScene {
protected:
    QVGDPRSettings* menu = nullptr;
    // Starts inactive, so a panel found active later was switched on by the menu.
    eng::GameObject* panel(const char* name) {
        eng::GameObject* o = make(name);
        o->setActive(false);
        return o;
    }
    // The owner stays inactive until all four panel pointers are assigned, so the component comes
    // alive with them already in place. Objects the menu has to hold off must exist before
    // activateSettings() is called. The closing frame gives the component a first update before a
    // test uses it.
    void build() {
        eng::GameObject* o = make("Consent Settings");
        o->setActive(false);
        menu = o->addComponent<QVGDPRSettings>();
        menu->Menu = panel("Menu");
        menu->withdrawPanel = panel("Withdraw Panel");
        menu->privacyPanel = panel("Privacy Panel");
        menu->backgroundPanel = panel("Background");
        o->setActive(true);
        frames(1);
    }
};

// Runs with the banner flag false and then true. The true pass is the telling one: a menu that
// simply cleared the flag on exit would pass with false, while here the flag has to come back as
// true.
TEST_F(SettingsMenu, GivesBackWhatItHeldOffAsItWas) {
    for (bool before : {false, true}) {
        SCOPED_TRACE(before);
        fresh();
        eng::GameObject* ads = make("QuorvelAdsManager");
        ads->addComponent<FakeAdsManager>()->dontShowBannerNow = before;
        eng::GameObject* appSpot = make("App Spot Android");
        eng::GameObject* quit = make("Quit Menu");
        build();
        menu->activateSettings();
        EXPECT_TRUE(ads->getComponent<FakeAdsManager>()->dontShowBannerNow);
        EXPECT_FALSE(appSpot->activeSelf());
        EXPECT_FALSE(quit->activeSelf());
        EXPECT_TRUE(menu->Menu->activeSelf());
        // An object made after the menu opened was never held off and stays as it is.
        eng::GameObject* lateShop = make("Shop Spot Android");
        // Inactive on purpose: an exit() that switched on whatever it finds by name, instead of
        // what it switched off itself, would turn this object on and fail the check below.
        lateShop->setActive(false);
        menu->exit();
        EXPECT_EQ(ads->getComponent<FakeAdsManager>()->dontShowBannerNow, before);
        EXPECT_TRUE(appSpot->activeSelf());
        EXPECT_TRUE(quit->activeSelf());
        EXPECT_FALSE(lateShop->activeSelf());
        EXPECT_FALSE(menu->Menu->activeSelf());
        EXPECT_FALSE(menu->backgroundPanel->activeSelf());
    }
}

// Stores four consent keys, withdraws from the home scene, and follows the restart until the age
// gate shows again. The keys are written after launch(), so the running start-up has not been
// through them as a returning player would.
TEST_F(SettingsMenu, WithdrawalDeletesTheKeysAndRestartsTheStartUp) {
    launch();
    eng::Settings::setInt(consentKeys::kAgeVerification, 1990);
    eng::Settings::setInt(consentKeys::kGDPRset, 1);
    eng::Settings::setInt(consentKeys::kAgeSelection, 1990);
    eng::Settings::setInt(consentKeys::kAgeTag, 3);
    ASSERT_NE(GlobalVariables::find(), nullptr);
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    build();
    menu->OnClick();
    for (std::string_view k : {consentKeys::kAgeVerification, consentKeys::kGDPRset,
                               consentKeys::kAgeSelection, consentKeys::kAgeTag})
        EXPECT_FALSE(eng::Settings::hasKey(k)) << k;
    // The scene change is waited for and not expected straight after OnClick(). The three frames
    // that follow let the start-up scene reach its gate.
    ASSERT_TRUE(runUntil([this] { return sceneName() == "PrePostAd"; }));
    frames(3);
    EXPECT_TRUE(active(kPanel)) << "the gate asks again as on a first start";
    ASSERT_NE(GlobalVariables::find(), nullptr);
    // The global state existed before the withdrawal as well, so finding one proves little. Its
    // value shows that the start-up is in its pre-ad pass again.
    EXPECT_EQ(GlobalVariables::find()->global_postpread, "pread")
        << "a fresh global state, not a post-ad pass";
}

// The released orchestrator takes its network ads with it, the one on screen included: the
// fresh start-up has no ad screen over its gate and the app is not held paused.
TEST_F(SettingsMenu, WithdrawalLeavesNoAdOfTheReleasedOrchestratorAndNoAdScreen) {
    // Both keys are stored before launch(), unlike in the test above, so this start-up runs for a
    // player who has already answered and consented.
    eng::Settings::setInt(consentKeys::kAgeVerification, 1990);
    eng::Settings::setInt(consentKeys::kGDPRset, 1);
    launch();
    // The orchestrator starts once the year is known, as after the pre-ad.
    ASSERT_NE(GlobalVariables::find(), nullptr);
    GlobalVariables::find()->ageVerifYear = 1990;
    // Looks the object up by name on each call, because it appears some time after launch and is
    // replaced by the withdrawal. It gives null while there is no such object, which lets runUntil
    // poll it.
    auto orchestrator = [] {
        eng::GameObject* o = eng::find(AdPlayer::kObjectName);
        return o ? o->getComponent<AdPlayer>() : nullptr;
    };
    ASSERT_TRUE(runUntil([&] {
        AdPlayer* p = orchestrator();
        return p && p->adMobInterstitial && p->adMobInterstitial->isLoaded();
    }));
    // This raw pointer is for use before the withdrawal. Afterwards its object has been released,
    // so the later checks go through the shared pointers in held and through a new lookup.
    AdPlayer* released = orchestrator();
    // Sharing ownership keeps the ad objects alive after the orchestrator is gone, so
    // isDestroyed() can still be asked of them. Slots that hold no ad yet are skipped.
    std::vector<std::shared_ptr<eng::ads::InterstitialAd>> held;
    for (const auto* slot :
         {&released->adMobInterstitial, &released->adxInterstitial, &released->adxInterstitial1,
          &released->adxInterstitial2, &released->adxInterstitial3})
        if (*slot) held.push_back(*slot);
    // The withdrawal has to meet an ad that is really on screen. The assertion on shownAd() guards
    // that; without it the later checks for no shown ad could pass without having tested anything.
    released->adMobInterstitial->show();
    frames(2);
    eng::ads::AdsSystem& ads = *eng::ads::AdsSystem::find();
    ASSERT_TRUE(ads.shownAd());

    // The home scene is loaded while the ad is still up, so the menu is built and clicked
    // underneath it.
    ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
    build();
    menu->OnClick();
    ASSERT_TRUE(runUntil([this] { return sceneName() == "PrePostAd"; }));
    frames(3);
    for (const auto& ad : held) EXPECT_TRUE(ad->isDestroyed()) << ad->unitId();
    EXPECT_FALSE(ads.shownAd());
    EXPECT_EQ(eng::find("Ad Screen"), nullptr);
    EXPECT_FALSE(engine().application().paused);
    EXPECT_NE(orchestrator(), nullptr) << "the start-up made a fresh orchestrator";
}

// Opens two levels, the menu and its withdraw panel, and expects one back press to close one
// level. The first press must leave the menu itself open.
TEST_F(SettingsMenu, BackKeyClosesThePanelThenTheMenu) {
    build();
    menu->activateSettings();
    menu->activateWithdrawPanel();
    // Press and release get a frame of their own, so the second call is seen as a new press and
    // not as the first key still held down.
    auto back = [this] {
        eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
        frames(1);
        eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
        frames(1);
    };
    back();
    EXPECT_FALSE(menu->withdrawPanel->activeSelf());
    EXPECT_TRUE(menu->Menu->activeSelf());
    back();
    EXPECT_FALSE(menu->Menu->activeSelf());
    EXPECT_FALSE(menu->backgroundPanel->activeSelf());
}

// The shape is judged by the ratio of the sides, in both orientations. 1536x2048 and 2048x1536
// have a long side 1.33 times the short one and take the cube layout. 1000x1500 and 1500x1000 have
// 1.5 and already count as portrait and landscape, so the limit lies between the two ratios.
TEST_F(ConsentScene, ResolutionCheckPicksTheLayoutOfTheScreenShape) {
    eng::GameObject* o = make("Layouts");
    auto* check = o->addComponent<resolutionCheck>();
    check->Portrait = make("Portrait");
    check->Landscape = make("Landscape");
    check->Cube = make("Cube");
    struct Case {
        int w, h;
        const char* shown;
    };
    for (const Case& c :
         {Case{1080, 1920, "Portrait"}, Case{1920, 1080, "Landscape"}, Case{1536, 2048, "Cube"},
          Case{2048, 1536, "Cube"}, Case{1000, 1500, "Portrait"}, Case{1500, 1000, "Landscape"}}) {
        eng::Screen::setResolution(c.w, c.h, false);
        // The layout follows the new resolution within one frame.
        frames(1);
        // Checks the two hidden layouts along with the shown one, so a layout left on from the
        // previous case is caught.
        for (const char* name : {"Portrait", "Landscape", "Cube"})
            EXPECT_EQ(eng::find(name)->activeSelf(), std::string(name) == c.shown)
                << c.w << "x" << c.h << " " << name;
    }
}

// The shipped home screen's withdrawal question: a language without texts reads the scene's
// default, the English statement; a language with texts reads its own.
class ShippedWithdrawPanel : public eng::test::EngineTest {
protected:
    // Replaces the fixture's engine on each call, because the system language goes in through the
    // runtime options and one test asks for several languages. ASSERT macros need a void function,
    // so a missing scene or text comes back as a short message in place of the question.
    std::string question(eng::SystemLanguage language) {
        TearDown();
        EngineTest::SetUp();
        eng::RuntimeOptions options;
        options.platform.profile.systemLanguage = language;
        eng::installRuntime(engine(), options);
        engine().scenes().setBuildList({"PrePostAd", "home"});
        if (!engine().scenes().loadSceneNow("home")) return "home did not load";
        frames(2);
        auto* menu = engine().findComponent<QVGDPRSettings>(true);
        if (!menu || !menu->wdText) return "no withdrawal question";
        menu->activateSettings();
        menu->activateWithdrawPanel();
        frames(1);
        return menu->wdText->text;
    }
};

// Icelandic and Basque have no row of texts, so the question they show is what the scene itself
// holds. English goes through the same check, which ties the scene's default to the English row.
// German then shows that a language with a row does replace that default.
TEST_F(ShippedWithdrawPanel, ALanguageWithoutTextsAsksInEnglish) {
    const std::string english =
        "You have currently given your consent to Quorvel's disclosure of the advertising ID";
    for (eng::SystemLanguage language :
         {eng::SystemLanguage::Icelandic, eng::SystemLanguage::Basque,
          eng::SystemLanguage::English}) {
        SCOPED_TRACE(static_cast<int>(language));
        EXPECT_TRUE(question(language).starts_with(english));
    }
    const std::string german = question(eng::SystemLanguage::German);
    EXPECT_FALSE(german.empty());
    EXPECT_FALSE(german.starts_with(english));
}

}  // namespace
}  // namespace qv::test
