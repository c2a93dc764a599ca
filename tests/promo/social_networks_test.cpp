// The social networks icon and screen: opening, the held game time and touches, which button
// logs what and opens which page (always after the parental gate), and how the screen closes.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "engine/render/screen.h"
#include "game/shipped_scene.h"
#include "menu_fixture.h"
#include "promo/parental_gate.h"
#include "promo/quit_menu.h"
#include "promo/social_networks.h"
#include "services/global_variables.h"
#include "tests/support/parental_gate_keys.h"

namespace qv::test {
namespace {

// Puts the icon and the screen into the menu scene. The tests drive them by tapping labels and
// read the outcome from the screen's flags, the time scale, the opened URLs and the analytics.
class SocialTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal failure in the base set-up returns only from that function, so it is checked
        // before its scene is used.
        if (HasFatalFailure()) return;
        eng::GameObject* iconObject = make(std::string(socialNetworksIcon::kObjectName));
        // The object stays inactive while the component is added and its fields are filled, so the
        // icon is switched on with its picture and position in place.
        iconObject->setActive(false);
        icon = iconObject->addComponent<socialNetworksIcon>();
        icon->facebookIcon = picture(128, 128);
        // The picture's name is the label that open() taps.
        icon->facebookIcon->name = "social_icon";
        icon->MiddleBottom = true;
        iconObject->setActive(true);
        screen = make(std::string(socialNetworks::kObjectName))->addComponent<socialNetworks>();
        screen->imageBackground = picture(514, 256);
        screen->Middle = true;
        screen->rayban = true;
        // Lets both components run once before a test taps anything.
        frames(1);
    }
    // Goes through the icon as a player would, so each use also checks that the icon still opens
    // the screen.
    void open() {
        tapGui("social_icon");
        frames(1);
        ASSERT_TRUE(screen->socialActive);
    }
    socialNetworksIcon* icon = nullptr;
    socialNetworks* screen = nullptr;
};

TEST_F(SocialTest, TheIconOpensTheScreenWhichHoldsTheGameAndClosesOnTheBackKey) {
    open();
    EXPECT_TRUE(screen->fistTime);
    EXPECT_NE(eng::find(socialNetworks::kPlateName), nullptr);
    EXPECT_EQ(eng::Time::timeScale(), 0.f);
    for (const char* label : {"facebook", "twitter", "youtube", "more", "cancel"})
        EXPECT_EQ(controls(label).size(), 1u) << label;

    // The back key goes down with a quit menu in the scene: the menu stays closed; the release
    // closes the screen a moment later.
    auto* menu = make(std::string(quitMenu::kObjectName))->addComponent<quitMenu>();
    frames(1);
    // Press and release get a frame each, because they are judged apart: the press must not reach
    // the quit menu, and the release starts the closing.
    eng::scriptedInput()->keyDown(eng::KeyCode::Escape);
    frames(1);
    EXPECT_FALSE(menu->quitActive);
    eng::scriptedInput()->keyUp(eng::KeyCode::Escape);
    frames(1);
    // The game time returns in the frame of the release, while the screen's flags are checked only
    // after the short wait that follows.
    EXPECT_EQ(eng::Time::timeScale(), 1.f);
    seconds(0.05);
    EXPECT_FALSE(screen->socialActive);
    EXPECT_FALSE(screen->fistTime);
    // The plate is looked up a frame after the flags have dropped, so its removal has time to take
    // effect.
    frames(1);
    EXPECT_EQ(eng::find(socialNetworks::kPlateName), nullptr);
    EXPECT_FALSE(menu->quitActive);
}

TEST_F(SocialTest, EachPageOpensOnlyAfterTheGateAndYoutubeLogsNothing) {
    struct Case {
        const char* button;
        const char* opened;
        std::vector<std::string> logged;
    };
    const Case cases[] = {
        {"facebook", "https://www.facebook.com/quorvel", {"socialnetwork=facebook"}},
        {"twitter", "https://twitter.com/quorvel", {"socialnetwork=twitter"}},
        {"youtube", "https://www.youtube.com/user/quorvel", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // The gate is made after fresh(), which replaces the whole scene. A new scene per row also
        // lets the opened URLs and the log be compared as complete lists.
        fresh();
        auto* gate = make("Parental Gate")->addComponent<QVParentalGate>();
        frames(1);
        open();
        tapGui(c.button);
        EXPECT_FALSE(screen->socialActive) << "a page button closes at once";
        EXPECT_EQ(eng::Time::timeScale(), 1.f);
        // Several frames pass with the gate unanswered, so a page that opened a little late would
        // be caught too.
        frames(5);
        EXPECT_TRUE(eng::Device::openedURLs().empty()) << "nothing leaves before the gate";
        eng::test::passGate(engine(), *gate);
        EXPECT_EQ(eng::Device::openedURLs(), std::vector<std::string>{c.opened});
        EXPECT_EQ(analytics("socialnetwork"), c.logged);
    }
}

TEST_F(SocialTest, PagesAreSettingsAndAClosedGateOpensNothing) {
    // Set before the screen opens; the second half shows that this address is used instead of the
    // default.
    screen->twitterPage = "https://twitter.com/another";
    auto* gate = make("Parental Gate")->addComponent<QVParentalGate>();
    frames(1);
    open();
    tapGui("twitter");
    frames(2);
    ASSERT_TRUE(gate->showing());
    eng::test::closeGate(engine(), *gate);
    frames(3);
    EXPECT_TRUE(eng::Device::openedURLs().empty());

    // The refused attempt must neither block the next one nor stay queued: after the gate is
    // passed the list holds exactly one address.
    open();
    tapGui("twitter");
    eng::test::passGate(engine(), *gate);
    EXPECT_EQ(eng::Device::openedURLs(), std::vector<std::string>{"https://twitter.com/another"});
}

TEST_F(SocialTest, MoreAsksTheRedirectExchangeAndCancelClosesAfterItsWait) {
    open();
    tapGui("more");
    EXPECT_FALSE(screen->socialActive);
    EXPECT_EQ(analytics("socialnetwork"), std::vector<std::string>{"socialnetwork=more"});
    // No gate is in this scene, so the request goes out directly. The link opens only after the
    // server's reply, hence the wait on a condition instead of a fixed number of frames.
    ASSERT_TRUE(runUntil([] { return !eng::Device::openedURLs().empty(); }));
    const auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].host, "android");
    EXPECT_EQ(requests[0].path, "/android/ad/quit/more_apps.pl");
    EXPECT_EQ(requests[0].query, "socialnetworks");

    open();
    tapGui("cancel");
    EXPECT_TRUE(screen->socialActive) << "cancel closes a moment later";
    EXPECT_EQ(eng::Time::timeScale(), 1.f) << "but gives the time back at once";
    seconds(0.05);
    EXPECT_FALSE(screen->socialActive);
    // The one entry is the earlier "more".
    EXPECT_EQ(analytics("socialnetwork").size(), 1u) << "cancel logs nothing";
}

TEST_F(SocialTest, TheFacebookButtonOfASceneOpensTheAppLinkAndThenThePage) {
    // Called directly, without the screen or a tap. The app link is tried first and differs from
    // the page only in its scheme.
    icon->OpenFacebookPage();
    frames(2);
    EXPECT_EQ(eng::Device::openedURLs(),
              (std::vector<std::string>{"facebook://www.facebook.com/quorvel",
                                        "https://www.facebook.com/quorvel"}));
}

TEST_F(SocialTest, TheIconKeepsItsSizeOnATabletAndLeavesFamilyApps) {
    eng::Screen::state().width = 2048;
    eng::Screen::state().height = 1536;
    eng::Screen::state().dpi = 264;
    frames(1);
    // Comparing the rectangle again ten frames later shows that the reduction is not applied anew
    // in each frame.
    const eng::Rect first = icon->iconRect();
    frames(10);
    EXPECT_EQ(icon->iconRect(), first);
    // 246 mm: the side is reduced by 1.5 once, p = 1536 / 128.
    EXPECT_FLOAT_EQ(first.width, 12 * 20 / 1.5f);
    // The width is 12 * 20 / 1.5 = 160, so the centred icon starts at 1024 - 80 = 944.
    EXPECT_FLOAT_EQ(first.x, 1024 - first.width / 2);

    fresh();
    auto* global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
    global->familyApp = true;
    eng::GameObject* o = make("Family Icon");
    // The flag is set while the object is inactive. Switched on, the icon finds familyApp set and
    // turns its own object off within a frame.
    o->setActive(false);
    o->addComponent<socialNetworksIcon>()->DeactivateOnFamilyApp = true;
    o->setActive(true);
    frames(1);
    EXPECT_FALSE(o->activeSelf());
}

// The shipped screen on a small and a large phone: every caption fits its button's width.
TEST_F(SceneFiles, TheSocialScreensCaptionsFitTheirButtons) {
    // Recording has to be on before the frames are drawn, since lastFrame() is read for the
    // measured captions.
    eng::GuiLabels::setRecording(true);
    for (const auto& [w, h] : {std::pair{480, 800}, std::pair{1080, 1920}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        eng::Screen::setResolution(w, h, true);
        ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
        frames(2);
        auto* screen = engine().findComponent<socialNetworks>(true);
        ASSERT_NE(screen, nullptr);
        // The screen is opened through its flag, so the test does not depend on where the icon
        // lies in the shipped scene.
        screen->socialActive = true;
        frames(2);
        for (const char* caption : {"FACEBOOK", "TWITTER", "YOUTUBE", "MORE APPS", "CANCEL"}) {
            const auto labels = eng::GuiLabels::lastFrame();
            const auto it = std::find_if(labels.begin(), labels.end(),
                                         [&](const auto& l) { return l.label == caption; });
            ASSERT_NE(it, labels.end()) << caption;
            // A caption measured as zero wide would pass the next check without proving anything.
            EXPECT_GT(it->textWidth, 0) << caption;
            EXPECT_LE(it->textWidth, it->rect.width) << caption;
        }
        screen->socialActive = false;
    }
}

}  // namespace
}  // namespace qv::test
