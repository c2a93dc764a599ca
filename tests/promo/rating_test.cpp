// The automatic rating prompt, its star picker and the rate-now dialog: when they are due,
// what each closing does to the stored state and to a quit in progress, the texts by language,
// and the feedback request under the server's faults and with hostile text.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/anim/animator_controller.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/platform/platform.h"
#include "menu_fixture.h"
#include "promo/quit_menu.h"
#include "promo/qv_stars.h"
#include "promo/rate_it_automatic.h"
#include "promo/rate_it_now.h"
#include "promo/rating_due.h"
#include "promo/rating_log.h"
#include "promo/rating_texts.h"
#include "services/global_variables.h"

namespace qv::test {

// Stands in for the ads manager: its banner switch and the two messages.
class BannerSwitchHolder : public eng::Component {
    ENG_COMPONENT(BannerSwitchHolder, eng::Component)
public:
    // deactivateAds() sets this switch and activateAds() leaves it alone, so it only reads false
    // again after the prompt closes if the prompt itself wrote the old value back.
    bool dontShowBannerNow = false;
    int deactivations = 0, activations = 0;
    void deactivateAds() {
        ++deactivations;
        dontShowBannerNow = true;
    }
    void activateAds() { ++activations; }
};
// The type exists in this test only, so the prompt cannot name it in its code. It has to reach the
// switch and the two messages through the names registered here, which must therefore stay as they
// are.
ENG_REGISTER(BannerSwitchHolder) {
    b.field("dontShowBannerNow", &BannerSwitchHolder::dontShowBannerNow)
        .message("deactivateAds", &BannerSwitchHolder::deactivateAds)
        .message("activateAds", &BannerSwitchHolder::activateAds);
}

namespace {

using eng::Settings;

// Due times are counted in ticks, so a wait in minutes is turned into ticks before it is added to
// RatingDue::now().
constexpr int64_t kMinute = 60 * eng::kTicksPerSecond;
// Players of these years are 46 and 5 in the tests' year, 2026.
constexpr int kAdultYear = 1980, kChildYear = 2021;

// The fixture for the prompt and, through the classes derived from it, for the dialog. Its helpers
// build the objects in code, so a test can set single fields before start-up and look at each
// panel by itself.
class RatingTest : public MenuTest {
protected:
    void SetUp() override {
        MenuTest::SetUp();
        // A fatal failure in the base SetUp() returns from that function only, so without this
        // check the lines below would go on with an engine that may not be there.
        if (HasFatalFailure()) return;
        // The date is fixed because ages are worked out from it: a birth year of 2010 counts as 16
        // only while the calendar says 2026.
        engine().calendar().set(*eng::ticksOf({2026, 12, 24, 18, 0, 0}));
        Settings::setInt("QVAVerification", kAdultYear);
    }
    // A new engine on an empty settings store but for the adult's year of birth.
    void fresh() {
        MenuTest::fresh();
        // The emptied store has lost the year that SetUp() wrote. Without a year the player's age
        // is unknown and no prompt would show.
        Settings::setInt("QVAVerification", kAdultYear);
    }
    // Panels are made hidden unless asked otherwise, so a panel found active in a test was
    // switched on by the code under test.
    eng::GameObject* panel(const std::string& name, eng::GameObject* parent = nullptr,
                           bool on = false) {
        eng::GameObject* o = make(name, parent);
        o->setActive(on);
        return o;
    }
    // The default value lets a test tell a text that was left alone ("scene text") from one that
    // was emptied for a right-to-left language ("").
    eng::Text* text(const std::string& name, const std::string& value = "scene text") {
        auto* t = make(name)->addComponent<eng::Text>();
        t->text = value;
        return t;
    }
    // The prompt with its panels, texts and right-to-left stand-ins, as a scene builds it.
    RateItAutomatic* addPrompt(const std::function<void(RateItAutomatic&)>& fields = {}) {
        eng::GameObject* o = make(std::string(RateItAutomatic::kObjectName));
        // The object stays inactive until all its references are in. Start-up runs when it is
        // switched on at the end of this function, and it already picks texts, hides the panel and
        // stores the due time.
        o->setActive(false);
        auto* r = o->addComponent<RateItAutomatic>();
        // This panel alone starts shown, so the tests that find it hidden right after addPrompt()
        // prove that start-up hides it.
        r->myPanel = panel("Panel", nullptr, true);
        r->startPicturePanel = panel("Start");
        r->endPicturePanel = panel("Yes Screen");
        r->endTextPanelQuit = panel("Feedback Screen");
        r->askAgainPanel = panel("Ask Again");
        r->alreadyDone = panel("Already Done");
        // Each pair joins a member of the prompt to an object name. The loop makes a text object
        // of that name and stores a reference to it in that member, so a new text slot needs one
        // more pair here.
        for (auto [slot, name] :
             std::initializer_list<std::pair<eng::Ref<eng::Text> RateItAutomatic::*, const char*>>{
                 {&RateItAutomatic::textPictureTop, "textPictureTop"},
                 {&RateItAutomatic::rateIt, "rateIt"},
                 {&RateItAutomatic::textFinalPictureTitle, "textFinalPictureTitle"},
                 {&RateItAutomatic::yesButton, "yesButton"},
                 {&RateItAutomatic::noButton, "noButton"},
                 {&RateItAutomatic::textNoFeedback, "textNoFeedback"},
                 {&RateItAutomatic::cancelButton, "cancelButton"},
                 {&RateItAutomatic::rateItBubble, "rateItBubble"},
                 {&RateItAutomatic::alreadyDoneText, "alreadyDoneText"},
                 {&RateItAutomatic::rateItAskAgainTitle, "rateItAskAgainTitle"},
                 {&RateItAutomatic::textNoTitle, "textNoTitle"},
                 {&RateItAutomatic::textNoRateIt, "textNoRateIt"}})
            r->*slot = eng::Ref<eng::Text>(text(name));
        r->rateItArabText = panel("rateItArabText");
        r->alreadyDonePersText = panel("alreadyDonePersText");
        r->textPictureTopRTLArab = panel("textPictureTopRTLArab");
        eng::GameObject* input = make("Feedback Input");
        r->feedbackInput = input->addComponent<eng::InputField>();
        // The caller's changes come last, so they can replace anything set above, and still before
        // the object goes active, so start-up sees them.
        if (fields) fields(*r);
        o->setActive(true);
        return r;
    }
    quitMenu* addQuitMenu() {
        auto* menu = make(std::string(quitMenu::kObjectName))->addComponent<quitMenu>();
        menu->imageBackground = picture(514, 256);
        menu->Middle = true;
        return menu;
    }
    bool panelShown(RateItAutomatic* r) { return r->myPanel->activeSelf(); }
    // A due time that is missing gives -1, which makes a comparison fail with a readable number
    // instead of reading an empty optional.
    static int64_t due() { return RatingDue::ticks().value_or(-1); }
    // Only the feedback path is counted, so other requests to the same server do not disturb the
    // tests that expect exactly one.
    std::vector<adserver::RequestRecord> ratingRequests() {
        std::vector<adserver::RequestRecord> out;
        for (const auto& r : server_->requests())
            if (r.path == "/android/ad/feedback/rating.pl") out.push_back(r);
        return out;
    }
    // Returns the first field of that name. The marker for an absent field keeps it apart from a
    // field that was sent empty.
    static std::string field(const adserver::RequestRecord& r, const std::string& name) {
        for (const auto& [n, v] : r.form)
            if (n == name) return v;
        return "<missing>";
    }
};

TEST_F(RatingTest, FirstStartIsDueTenMinutesLaterAndNeverInTheFirstTwoMinutesOfARun) {
    // The clock is read before the prompt is built and no frame runs in between, so the due time
    // can be compared exactly, without a margin.
    const int64_t start = RatingDue::now();
    RateItAutomatic* r = addPrompt();
    EXPECT_EQ(due(), start + 10 * kMinute);
    EXPECT_FALSE(panelShown(r));
    seconds(9 * 60);
    r->activateRating();
    EXPECT_FALSE(panelShown(r)) << "not due yet";
    // 9 and 2 minutes make 11, past the 10 minutes of the due time and far past the first 120
    // seconds, so now nothing holds the prompt back.
    seconds(2 * 60);
    r->activateRating();
    EXPECT_TRUE(panelShown(r));
    EXPECT_TRUE(r->startPicturePanel->activeSelf());
    EXPECT_EQ(analytics("ratingAutomatic_v2"),
              std::vector<std::string>{"button=standard_rate_start"});

    // A returning player long past the due time: still nothing in the first 120 s of game time.
    fresh();
    // The due time lies 100 minutes in the past, which leaves the limit on game time as the only
    // thing that can hold the prompt. It is tried at 100 seconds and again at 130, on either side
    // of 120.
    Settings::setString("qvStartTime", std::to_string(RatingDue::now() - 100 * kMinute));
    r = addPrompt();
    EXPECT_FALSE(panelShown(r));
    seconds(100);
    r->activateRating();
    EXPECT_FALSE(panelShown(r));
    seconds(30);
    r->activateRating();
    EXPECT_TRUE(panelShown(r));
}

TEST_F(RatingTest, TheIdleCheckShowsThePromptOnlyWhileTheCharacterIsIdle) {
    // The layer starts in Talk and moves to Idle once the parameter "quiet" is true. Both states
    // play the same clip, so the state is all that tells the prompt whether the character is idle.
    const char* controller = R"({
      "parameters": [ { "name": "quiet", "type": "bool" } ],
      "clips": { "Still": { "loop": true, "length": 0.5,
                            "curves": [ { "path": "", "property": "position", "keys": [[0, 0, 0, 0]] } ] } },
      "layers": [ { "name": "Base", "default": "Talk",
        "states": [ { "name": "Talk", "clip": "Still" }, { "name": "Idle", "clip": "Still" } ],
        "transitions": [ { "from": "Talk", "to": "Idle", "conditions": [ { "bool": "quiet", "is": true } ] } ] } ]
    })";
    std::string error;
    auto* animator = make("Character")->addComponent<eng::Animator>();
    animator->controller = eng::AnimatorController::parse(
        controller, [](const std::string& p) { return p; }, error);
    ASSERT_NE(animator->controller, nullptr) << error;
    // A due time of 0 is long past, so only the first 120 seconds and the talking character can
    // delay the prompt.
    Settings::setString("qvStartTime", "0");
    RateItAutomatic* r =
        addPrompt([&](RateItAutomatic& p) { p.talkingAnimatorIdleCheck = animator; });
    seconds(125);
    EXPECT_FALSE(panelShown(r)) << "talking: the prompt waits";
    animator->setBool("quiet", true);
    // Nobody calls activateRating() in this test: the prompt has to notice the idle state by
    // itself, and it gets 11 seconds to do so.
    seconds(11);
    EXPECT_TRUE(panelShown(r));
    EXPECT_EQ(analytics("ratingAutomatic_v2"),
              std::vector<std::string>{"button=standard_rate_start"});
    // Were the check still running, the character, who stays idle, would bring a second start
    // entry into the log within this time.
    seconds(30);
    EXPECT_EQ(analytics("ratingAutomatic_v2").size(), 1u)
        << "the check ends once the prompt has shown";
}

TEST_F(RatingTest, ADueTimeThatDoesNotReadCountsAsDueNowAndIsKept) {
    // The values cover letters, digits followed by letters, a blank on either side, a plus sign, a
    // fraction with an exponent, a number beyond 64 bits and bytes that are not UTF-8.
    const char* stored[] = {
        "garbage", "12abc", " 5", "5 ", "+5", "1.5e9", "99999999999999999999999", "\xff\xfe"};
    for (const char* value : stored) {
        SCOPED_TRACE(value);
        fresh();
        Settings::setString("qvStartTime", value);
        RateItAutomatic* r = addPrompt();
        seconds(121);
        // The prompt gets past its first 120 seconds before it is asked, so only a due time taken
        // for a future one could keep it hidden.
        r->activateRating();
        EXPECT_TRUE(panelShown(r));
        EXPECT_EQ(Settings::getString("qvStartTime"), value);
    }
    // The parser is also called directly: plain digits are read exactly, "0" is a proper value,
    // and an empty string gives no value, which differs from 0.
    EXPECT_EQ(parseTicks("638707000000000000"), 638707000000000000);
    EXPECT_EQ(parseTicks("0"), 0);
    EXPECT_EQ(parseTicks(""), std::nullopt);
}

TEST_F(RatingTest, ClosingEndsTheRunAndTheFourthClosingMovesTheDueTimeByTheWidenedPointNineDays) {
    Settings::setString("qvStartTime", "0");
    // The count of closings lives in the settings and not in the prompt, so it has to go on from 1
    // to 5 although every round builds a new prompt.
    for (int closing = 1; closing <= 5; ++closing) {
        SCOPED_TRACE(closing);
        Settings::setInt("qvratingNoMoreSession", 0);  // a new run
        RateItAutomatic* r = addPrompt();
        seconds(121);
        const int64_t before = due();
        // A quit does not wait for the due time. In the fifth round that time lies almost a day
        // ahead, because the fourth closing moved it, and the prompt is still offered.
        ASSERT_TRUE(r->quitRating());
        r->deactivateRating("ratecancel");
        EXPECT_EQ(Settings::getInt("qvratingtries"), closing);
        EXPECT_EQ(Settings::getInt("qvratingNoMoreSession"), 1);
        // Closings 1 to 3 leave the due time at 0, while 4 and 5 each set it anew from the current
        // time. The factor is the float 0.9 read as a double; a plain 0.9 would land about 2
        // milliseconds later and fail the exact comparison.
        if (closing <= 3)
            EXPECT_EQ(due(), before);
        else
            EXPECT_EQ(due(),
                      RatingDue::now() + std::llround(0.8999999761581421 * eng::kTicksPerDay));
        // Closed for this run: nothing shows and a quit goes straight on.
        r->activateRating();
        EXPECT_FALSE(panelShown(r));
        EXPECT_FALSE(r->quitRating());
        // The frame after the call lets the object go before the next round makes another one of
        // the same name.
        eng::destroy(&r->gameObject());
        frames(1);
    }
}

TEST_F(RatingTest, EachClosingButtonLogsWhereItWasAndTheNoStepCountsNothing) {
    struct Case {
        const char* button;
        std::function<void(RateItAutomatic&)> before;
        const char* logged;
    };
    // What "exit" logs depends on the screen that is up: the start screen, the yes screen after
    // realRating(), or neither, which logs the bare name. "rate_2" is logged under the name of the
    // ask-again screen, and "ratecancel" as it is.
    const Case cases[] = {
        {"exit", {}, "exit_start_screen"},
        {"exit", [](RateItAutomatic& r) { r.realRating(); }, "exit_yes_screen"},
        {"exit", [](RateItAutomatic& r) { r.startPicturePanel->setActive(false); }, "exit"},
        {"rate_2", {}, "rate_ask_again_screen"},
        {"ratecancel", {}, "ratecancel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.logged);
        fresh();
        RateItAutomatic* r = addPrompt();
        ASSERT_TRUE(r->quitRating());
        r->deactivateRating("no");
        EXPECT_TRUE(r->endTextPanelQuit->activeSelf());
        EXPECT_FALSE(r->startPicturePanel->activeSelf());
        EXPECT_EQ(Settings::getInt("qvratingtries"), 0) << "the no step is not a closing";
        // The no step has just hidden the start screen. It is put back so that each case sets out
        // from the same screen before its own preparation runs.
        r->startPicturePanel->setActive(true);
        if (c.before) c.before(*r);
        r->deactivateRating(c.button);
        // Only the last entry is compared, since showing the prompt and the no step may have
        // logged entries of their own.
        EXPECT_EQ(analytics("ratingAutomatic_v2").back(), std::string("button=") + c.logged);
        EXPECT_FALSE(panelShown(r));
    }
}

TEST_F(RatingTest, TheAskAgainScreenComesAfterAYesAndOffersAlreadyDoneAfterTheStorePage) {
    // The pictures come from a helper of the fixture, which is why the lambda captures this.
    RateItAutomatic* r = addPrompt([this](RateItAutomatic& p) {
        p.rateCharacterImageUI = make("Character")->addComponent<eng::Image>();
        p.rateCharacterImage = {picture(1, 1), picture(2, 2)};
    });
    ASSERT_TRUE(r->quitRating());
    r->realRating();
    // The yes is stored in the settings. That is how a prompt built later, in another run, knows
    // to open with the ask-again screen.
    EXPECT_EQ(Settings::getInt("posrater"), 1);
    // Going to the store page leaves a second mark, and this one makes the "already done" choice
    // appear on the ask-again screen below.
    r->deactivateRating("rate");
    EXPECT_EQ(Settings::getInt("qvstarsalreadydone"), 1);
    frames(1);
    EXPECT_EQ(eng::Device::openedURLs(),
              std::vector<std::string>{"market://details?id=" + eng::Application::identifier()});

    // Closing has ended the run for the prompt. Clearing the flag and building the prompt anew
    // stands for the next start of the app.
    Settings::setInt("qvratingNoMoreSession", 0);
    eng::destroy(&r->gameObject());
    frames(1);
    r = addPrompt([this](RateItAutomatic& p) {
        p.rateCharacterImageUI = make("Character")->addComponent<eng::Image>();
        p.rateCharacterImage = {picture(1, 1), picture(2, 2)};
    });
    const auto first = r->rateCharacterImage[0];
    // With two pictures and the last one left out, only the first can be picked, so all five calls
    // must give the same texture. A pick over the whole range would most likely show the second at
    // least once.
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(r->quitRating());
        EXPECT_EQ(r->rateCharacterImageUI->texture, first) << "the last picture is never chosen";
    }
    EXPECT_TRUE(r->askAgainPanel->activeSelf());
    EXPECT_FALSE(r->startPicturePanel->activeSelf());
    EXPECT_TRUE(r->alreadyDone->activeSelf());

    // "Already done" with no stars stores 10: closed for good, and a later log sends 0.
    r->deactivateRating("alreadydone");
    EXPECT_EQ(Settings::getInt("qvstars"), 10);
    // The run flag is cleared again so that the refusal in the next line can only come from the 10
    // stars.
    Settings::setInt("qvratingNoMoreSession", 0);
    EXPECT_FALSE(r->quitRating());
    EXPECT_EQ(sentStars(Settings::getInt("qvstars")), 0);
}

TEST_F(RatingTest, WhileShownTheSpotsTheSocialIconAndTheBannersAreHeldAndGivenBack) {
    eng::GameObject* app = make("App Spot Android");
    eng::GameObject* social = make("Social Networks");
    eng::GameObject* shop = make("Shop Spot Android");
    // The shop spot is hidden before the prompt shows. A prompt that simply switched everything on
    // when it closes would fail on this object.
    shop->setActive(false);
    auto* ads = make("QuorvelAdsManager")->addComponent<BannerSwitchHolder>();
    RateItAutomatic* r = addPrompt();
    ASSERT_TRUE(r->quitRating());
    EXPECT_FALSE(app->activeSelf());
    EXPECT_FALSE(social->activeSelf());
    EXPECT_EQ(ads->deactivations, 1);
    r->deactivateRating("exit");
    EXPECT_TRUE(app->activeSelf());
    EXPECT_TRUE(social->activeSelf());
    EXPECT_FALSE(shop->activeSelf()) << "what was hidden before stays hidden";
    EXPECT_EQ(ads->activations, 1);
    EXPECT_FALSE(ads->dontShowBannerNow) << "the banner switch comes back as it was";
}

// ---- a quit taken over -----------------------------------------------------------------------

TEST_F(RatingTest, AQuitWithThePromptEndsAsItsClosingButtonSays) {
    // Each case goes through the real quit, with the back key and the menu's quit button, so the
    // prompt takes the quit over from the menu instead of being opened by hand.
    struct Case {
        const char* button;
        double quitAfter;  // < 0: the app does not quit
    };
    // "ratequit" and "ratecancel" let 2 seconds pass before the app goes on to its closing scene,
    // "exit" and "alreadydone" go on at once, and "rate" keeps the app open.
    const Case cases[] = {
        {"ratequit", 2}, {"ratecancel", 2}, {"exit", 0}, {"alreadydone", 0}, {"rate", -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        fresh();
        addQuitMenu();
        RateItAutomatic* r = addPrompt();
        frames(1);
        backKey();
        tapGui("quit");
        ASSERT_TRUE(r->quitModus);
        ASSERT_TRUE(panelShown(r));
        frames(30);
        EXPECT_EQ(activeScene(), "") << "the prompt holds the quit";
        r->deactivateRating(c.button);
        if (c.quitAfter < 0) {
            // 3 seconds are longer than the longest wait among the other buttons, so a quit that
            // was merely late would show up here.
            seconds(3);
            EXPECT_EQ(activeScene(), "");
            continue;
        }
        // For a wait of 2 seconds the scene is checked at 1.9 and again after 2.2 seconds, so a
        // quit that comes too early fails as well as one that never comes.
        seconds(c.quitAfter - 0.1);
        EXPECT_EQ(activeScene(), "");
        seconds(0.3);
        frames(30);
        EXPECT_EQ(activeScene(), "PrePostAd");
    }
}

TEST_F(RatingTest, TheFeedbackRequestCarriesStarsTextAndClosingsWhole) {
    auto* global = make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
    // The pieces of this query have to arrive as fields of the form. The checks below find app_id
    // among the fields and the query of the request itself empty.
    global->global_app_query = "app_id=com.quorvel.surpriseeggs&app_ver=1.0";
    // The local server's HTTP library refuses url-encoded forms above 8 KB, so the long text
    // that travels here stays below; the form test below takes 10,000 characters.
    std::string longText;
    for (int i = 0; i < 2500; ++i) longText += static_cast<char>('a' + i % 26);
    // The third text holds line breaks and the form's own separators; unescaped, its "&stars=5"
    // would become a field of its own. The last one ends two bytes into a three-byte character,
    // and each of these bytes is sent as one replacement character.
    const struct {
        std::string typed, sent;
    } cases[] = {
        {"Great game! \xc3\xa4\xe2\x82\xac", "Great game! \xc3\xa4\xe2\x82\xac"},
        {longText, longText},
        {"line1\nline2\ttab\r&stars=5=x%20", "line1\nline2\ttab\r&stars=5=x%20"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
    };
    int tries = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed.substr(0, 20));
        server_->clearRequests();
        Settings::setInt("qvratingNoMoreSession", 0);
        RateItAutomatic* r = addPrompt([](RateItAutomatic& p) { p.imageShown = 3; });
        ASSERT_TRUE(r->quitRating());
        r->deactivateRating("no");
        r->feedbackInput->setText(c.typed);
        Settings::setInt("qvstars", 4);
        r->deactivateRating("ratequit");
        // The settings are not emptied between rounds, so the closings add up and "ratetries" goes
        // from 1 to 4. The no step before does not count.
        ++tries;
        // Waiting for the request alone is not enough: the object that carries it must also be
        // gone, so that nothing of this round reaches into the next one.
        ASSERT_TRUE(
            runUntil([this] { return !ratingRequests().empty() && !eng::find("QVWebInstance"); }));
        const auto requests = ratingRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].query, "");
        EXPECT_EQ(field(requests[0], "app_id"), "com.quorvel.surpriseeggs");
        EXPECT_EQ(field(requests[0], "feedback"), c.sent);
        EXPECT_EQ(field(requests[0], "stars"), "4");
        EXPECT_EQ(field(requests[0], "ratetries"), std::to_string(tries));
        EXPECT_EQ(field(requests[0], "imageShown"), "3");
        EXPECT_EQ(field(requests[0], "appquitmenu"), "appquitmenu");
        // The 4 stars are taken back so that every round's prompt starts from the same state as
        // the first.
        Settings::setInt("qvstars", 0);
        eng::destroy(&r->gameObject());
        frames(1);
    }
}

TEST_F(RatingTest, EveryServerFaultLeavesTheQuitGoingAndNothingBehind) {
    const char* faults[] = {
        R"({"fault": "status", "status": 503})",     R"({"fault": "notFound"})",
        R"({"fault": "oneChar", "body": "xy"})",     R"({"fault": "drop"})",
        R"({"fault": "noAnswer", "holdMs": 30000})", R"({"delayMs": 3000, "body": "ok"})",
    };
    // The player's quit must never hang on the server, whether it answers with an error, cuts the
    // connection, stays silent or is slow. Exactly one request also means that a failed one is not
    // sent again.
    for (const char* fault : faults) {
        SCOPED_TRACE(fault);
        fresh();
        // The fault is placed inside a reply table keyed by path, so it applies to the feedback
        // request alone.
        serverConfig(std::string(R"({"replies": {"/android/ad/feedback/rating.pl": )") + fault +
                     "}}");
        addQuitMenu();
        RateItAutomatic* r = addPrompt();
        frames(1);
        backKey();
        tapGui("quit");
        ASSERT_TRUE(panelShown(r));
        r->deactivateRating("ratequit");
        EXPECT_TRUE(runUntil([this] { return activeScene() == "PrePostAd"; }));
        EXPECT_EQ(ratingRequests().size(), 1u);
    }
}

TEST(RatingForm, SendsStarsOnlyWithinZeroToNine) {
    // 9 is the last value sent as it is and 10 the first that becomes 0. 10 is also what the
    // "already done" button stores, so that choice never reaches the server as a rating.
    const std::pair<int, int> cases[] = {{0, 0},  {1, 1},  {5, 5},      {9, 9},
                                         {10, 0}, {-3, 0}, {1000000, 0}};
    for (auto [stored, sent] : cases) EXPECT_EQ(sentStars(stored), sent) << stored;
    // "b=2=3" gives b the value 2, as the value ends at the second equals sign. The empty piece
    // between the two ampersands and the piece without a name give no field.
    const std::string query = "a=1&b=2=3&&=x";
    // The numbers are the stored stars, the closings and the image shown, in this order. The 10
    // comes out as "0" stars. The whole list is compared, so the order of the fields counts too:
    // those of the query come first.
    const eng::WebForm form = ratingForm({"hi", 10, 4, 2}, &query);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"a", "1"},
        {"b", "2"},
        {"feedback", "hi"},
        {"stars", "0"},
        {"pl", "y"},
        {"os", "android"},
        {"appquitmenu", "appquitmenu"},
        {"ratetries", "4"},
        {"imageShown", "2"}};
    EXPECT_EQ(form.fields, expected);
    EXPECT_EQ(ratingForm({}, nullptr).fields.front().first, "feedback")
        << "no global state: no query";

    // Long and hostile feedback goes whole, escaped, and as valid UTF-8.
    std::string longText;
    // Every hundredth character is a three-byte one, so the text has 10,000 characters but 10,200
    // bytes. A limit counted in bytes, or a cut inside a character, would show in the comparison.
    for (int i = 0; i < 10000; ++i)
        longText += i % 100 == 99 ? std::string("\xe2\x82\xac") : std::string(1, 'a' + i % 26);
    const eng::WebForm whole = ratingForm({longText + "\n\x01&=%", 0, 0, 0}, nullptr);
    EXPECT_EQ(whole.fields.front().second, longText + "\n\x01&=%");
    const std::string body = eng::encodeForm(whole);
    // The bytes at the end of the text must be escaped: the line break becomes %0A, the control
    // character %01, and the separators %26 and %3D. The "&stars=0" right behind them shows that
    // the next field starts where it should.
    EXPECT_EQ(body.find('\n'), std::string::npos);
    EXPECT_NE(body.find("%0A%01%26%3D%25&stars=0"), std::string::npos);
    // A replacement character that was already in the text is valid and stays as it is. The last
    // pair gives its length of 6, since a view made from the bare literal would end at the zero
    // byte.
    const std::pair<std::string_view, std::string_view> utf8[] = {
        {"ok \xc3\xa4", "ok \xc3\xa4"},
        {"cut \xe2\x82", "cut \xef\xbf\xbd\xef\xbf\xbd"},
        {"\xff", "\xef\xbf\xbd"},
        {"kept \xef\xbf\xbd", "kept \xef\xbf\xbd"},
        {std::string_view("nul\0in", 6), std::string_view("nul\0in", 6)},
    };
    for (auto [in, out] : utf8) EXPECT_EQ(validUtf8(in), out);
}

// ---- the star picker --------------------------------------------------------------------------

TEST_F(RatingTest, StarsLightUpToTheTappedOneAndFiveOfferTheStorePage) {
    auto* stars = make("Stars")->addComponent<QVStars>();
    // The picker counts its stars from 0, so the index in this list has to match the number its
    // button sends.
    for (int i = 0; i < 5; ++i)
        stars->starImages.emplace_back(
            make("Star " + std::to_string(i))->addComponent<eng::Image>());
    stars->buttonRate = make("Rate");
    stars->buttonOK = make("OK");
    const eng::Color lit{1, 1, 1, 1}, dim{1, 0, 0, 55.f / 255.f};
    // The taps go down from the last star to the first, so each later one has to dim stars that
    // were lit before and not just light new ones.
    for (int star : {4, 1, 0}) {
        SCOPED_TRACE(star);
        // The tap is sent by the message's name with the star as its argument, so the registered
        // name is tested along with the method.
        stars->gameObject().sendMessage("click", star);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(stars->starImages[static_cast<size_t>(i)]->color, i <= star ? lit : dim);
        EXPECT_EQ(stars->buttonRate->activeSelf(), star == 4);
        EXPECT_EQ(stars->buttonOK->activeSelf(), star != 4);
        // The stored rating is one more than the index: a tap on 4 stores 5, and a tap on 0 stores
        // 1, which keeps 0 free for "not rated".
        EXPECT_EQ(Settings::getInt("qvstars"), star + 1);
    }
    stars->click(5);
    stars->click(-1);
    EXPECT_EQ(Settings::getInt("qvstars"), 1) << "a star outside 0..4 changes nothing";

    // Five stars close the prompt for good.
    stars->click(4);
    RateItAutomatic* r = addPrompt();
    EXPECT_FALSE(r->quitRating());
}

// ---- texts ----------------------------------------------------------------------------------

TEST_F(RatingTest, TextsFollowTheLanguageAndArabicAndPersianSwitchToTheirRightToLeftObjects) {
    struct Case {
        eng::SystemLanguage language;
        const char* locale;
        const char* question;  // textPictureTop
        const char* askAgain;  // rateItAskAgainTitle
        const char* rtlOn;     // the right-to-left object switched on, or null
    };
    using L = eng::SystemLanguage;
    // Hindi and Persian come with an unknown system language, so they can only be told by the
    // locale. Korean has no texts, and the scene's own must stay. For Arabic and Persian the text
    // is emptied and the object that replaces it is switched on.
    const Case cases[] = {
        {L::English, "en_US", "DO YOU LIKE THIS APP?", "PLEASE, PLEASE, PLEASE!", nullptr},
        {L::German, "de_DE", "GEFÄLLT DIR DIESE APP?", "BITTE, BITTE, BITTE!", nullptr},
        {L::Russian, "ru_RU", "ТЕБЕ НРАВИТСЯ ЭТО ПРИЛОЖЕНИЕ?", "ОЦЕНИ СЕЙЧАС!", nullptr},
        {L::Unknown, "hi_IN", "क्या आपको यह ऐप पसंद है?", "अभी रेटिंग दें!", nullptr},
        {L::Korean, "ko_KR", "scene text", "scene text", nullptr},
        {L::Arabic, "ar_EG", "", "", "rateItArabText"},
        {L::Unknown, "fa_IR", "", "", "alreadyDonePersText"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        fresh();
        // The profile belongs to the engine that fresh() has just made, and the texts are picked
        // when the prompt starts. The language must therefore be set between these two steps.
        eng::PlatformSystem::find()->profile().systemLanguage = c.language;
        eng::PlatformSystem::find()->profile().locale = c.locale;
        RateItAutomatic* r = addPrompt();
        EXPECT_EQ(r->textPictureTop->text, c.question);
        EXPECT_EQ(r->rateItAskAgainTitle->text, c.askAgain);
        EXPECT_EQ(r->textNoTitle->text, r->rateIt->text)
            << "the no screen's title takes the rate text";
        // The test for null comes first because a std::string must not be built from a null
        // pointer.
        EXPECT_EQ(r->rateItArabText->activeSelf(),
                  c.rtlOn && std::string(c.rtlOn) == "rateItArabText");
        EXPECT_EQ(r->alreadyDonePersText->activeSelf(),
                  c.rtlOn && std::string(c.rtlOn) == "alreadyDonePersText");
    }
}

TEST_F(RatingTest, TheLanguageCycleStepsThroughHindiAndPersianOnChineseTraditional) {
    eng::PlatformSystem::find()->profile().systemLanguage = eng::SystemLanguage::ChineseSimplified;
    eng::PlatformSystem::find()->profile().locale = "zh_CN";
    // From here each call of setLanguage() moves one language on: from simplified Chinese to
    // Hindi, then Persian, then traditional Chinese.
    RateItAutomatic* r = addPrompt([](RateItAutomatic& p) { p.test = true; });
    EXPECT_EQ(r->textPictureTop->text, "你喜欢这个应用吗？");
    r->setLanguage();
    EXPECT_EQ(r->textPictureTop->text, "क्या आपको यह ऐप पसंद है?");
    r->setLanguage();
    EXPECT_EQ(r->textPictureTop->text, "");
    EXPECT_TRUE(r->alreadyDonePersText->activeSelf());
    r->setLanguage();
    EXPECT_EQ(r->textPictureTop->text, "你喜歡這個應用程式嗎？");
    EXPECT_FALSE(r->alreadyDonePersText->activeSelf())
        << "each step starts with the right-to-left objects off";
    r->setLanguage();
    r->textPictureTop->text = "scene text";
    r->setLanguage();  // unknown language: the scene's texts stay, then English
    EXPECT_EQ(r->textPictureTop->text, "DO YOU LIKE THIS APP?");
}

// ---- the rate-now dialog ----------------------------------------------------------------------

class RateNowTest : public RatingTest {
protected:
    // Built like the prompt: inactive while its fields are filled, then switched on. The buttons
    // start shown and the panel hidden, so a hidden start button is the dialog's own doing.
    RateItNow* addRateNow(const std::string& objectName = "Rate It Now") {
        eng::GameObject* o = make(objectName);
        o->setActive(false);
        auto* r = o->addComponent<RateItNow>();
        r->myPanel = panel("Rate Now Panel");
        r->okButton = panel("Rate Now OK", nullptr, true);
        r->rateButton = panel("Rate Now Rate", nullptr, true);
        r->startButton = panel("Rate Now Start", nullptr, true);
        r->textTop = text("textTop");
        o->setActive(true);
        return r;
    }
    // The scene is loaded before the global state is made in it. Tests call this before
    // addRateNow(), because the dialog decides during its start whether it is in the post-ad pass.
    void postAdPass() {
        engine().scenes().loadSceneNow("PrePostAd");
        auto* global =
            make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
        global->global_postpread = "postad";
    }
};

TEST_F(RateNowTest, InAGameSceneTheStartButtonWaitsFifteenMinutesAndForNoStars) {
    const int64_t start = RatingDue::now();
    RateItNow* r = addRateNow();
    EXPECT_EQ(due(), start + 15 * kMinute);
    EXPECT_FALSE(r->startButton->activeSelf());
    EXPECT_EQ(r->textTop->text, "HOW DO YOU LIKE THIS APP?\nRATE IT NOW!");
    // 16 minutes pass the 15 of the due time. The dialog is then built anew, as it would be when
    // the player enters a game scene again, and this time its start button stays on.
    seconds(16 * 60);
    eng::destroy(&r->gameObject());
    frames(1);
    r = addRateNow();
    EXPECT_TRUE(r->startButton->activeSelf());
    r->activateRating();
    EXPECT_TRUE(r->myPanel->activeSelf());
    // The player has now given stars, so closing the dialog must also take the start button away,
    // although the due time has passed.
    Settings::setInt("qvstars", 3);
    r->deactivateRating("ok");
    EXPECT_FALSE(r->myPanel->activeSelf());
    EXPECT_FALSE(r->startButton->activeSelf());
    EXPECT_EQ(Settings::getInt("qvRatingPostad"), 1);
    // In the post-ad pass the app ends about one second after the closing, so 3 seconds are enough
    // to see that it does not end here.
    seconds(3);
    EXPECT_FALSE(engine().quitRequested()) << "an ordinary scene does not end the app";
}

TEST_F(RateNowTest, ThePostAdPassShowsItOnceInTheAppsLifeAndEndsTheAppOnce) {
    postAdPass();
    RateItNow* r = addRateNow();
    EXPECT_TRUE(r->postAdMode);
    EXPECT_TRUE(r->myPanel->activeSelf());
    EXPECT_FALSE(r->startButton->activeSelf());
    r->deactivateRating("ok");
    // A second tap during the wait must neither fail nor put the end off: the app still ends
    // between 0.9 and 1.1 seconds after the closing.
    r->deactivateRating("ok");
    seconds(0.9);
    EXPECT_FALSE(engine().quitRequested());
    seconds(0.2);
    EXPECT_TRUE(engine().quitRequested());
    EXPECT_EQ(Settings::getInt("qvRatingPostad"), 1);

    // The next post-ad pass leaves it off, and the due time is still set.
    fresh();
    // The flag is what the first pass left behind. It has to be stored again because fresh() has
    // emptied the settings.
    Settings::setInt("qvRatingPostad", 1);
    postAdPass();
    r = addRateNow();
    EXPECT_FALSE(r->gameObject().activeSelf());
    EXPECT_FALSE(r->myPanel->activeSelf());
    EXPECT_GT(due(), 0);
}

TEST_F(RateNowTest, RateInThePostAdPassOpensTheStoreAndThenEndsTheApp) {
    postAdPass();
    RateItNow* r = addRateNow();
    r->deactivateRating("rate");
    // The store page is looked for after two frames, well before the app ends, so the player gets
    // there first.
    frames(2);
    EXPECT_EQ(eng::Device::openedURLs(),
              std::vector<std::string>{"market://details?id=" + eng::Application::identifier()});
    seconds(1.2);
    EXPECT_TRUE(engine().quitRequested());
}

// ---- who may be asked ------------------------------------------------------------------------

// By the stored year of birth and the global state's `minimumRatingAge` (16 without a global
// state): a child or a player of unknown age meets neither prompt, and the quit goes on at once.
struct AgeCase {
    const char* name;
    int birthYear;         // stored "QVAVerification"; 0: none stored
    int minimumRatingAge;  // 0: no global state object
    bool asked;
};
// With the calendar in 2026 the years sit on both sides of each limit: 2011 makes 15 and 2010
// makes 16, which is enough by default but not under a minimum of 18. A year to come gives a
// negative age and is refused, while 1900 gives 126 and is asked.
constexpr AgeCase kAgeCases[] = {
    {"child of 5", kChildYear, 0, false},
    {"15 years old", 2011, 0, false},
    {"16 years old", 2010, 0, true},
    {"adult", kAdultYear, 0, true},
    {"no year stored", 0, 0, false},
    {"a year to come", 2031, 0, false},
    {"no age gate's 1900", 1900, 0, true},
    {"16 under a minimum of 18", 2010, 18, false},
    {"18 under a minimum of 18", 2008, 18, true},
    {"child of 5 under the default 16", kChildYear, 16, false},
    {"child of 5 under a minimum of 4", kChildYear, 4, true},
};

class RatingAgeTest : public RateNowTest {
protected:
    // A fresh store holding the case's year of birth.
    void player(const AgeCase& c) {
        fresh();
        // fresh() has stored an adult's year, so a case without a year has to delete the key and
        // not just leave it unset.
        if (c.birthYear)
            Settings::setInt("QVAVerification", c.birthYear);
        else
            Settings::deleteKey("QVAVerification");
    }
    // The case's setting on the global state, made when there is none yet.
    void minimumAge(const AgeCase& c) {
        if (!c.minimumRatingAge) return;
        // postAdPass() may have made the global state already. Its object is then used again,
        // since a second one could leave the dialog reading the wrong minimum.
        GlobalVariables* global = GlobalVariables::find();
        if (!global)
            global =
                make(std::string(GlobalVariables::kObjectName))->addComponent<GlobalVariables>();
        global->minimumRatingAge = c.minimumRatingAge;
    }
};

TEST_F(RatingAgeTest, TheAutomaticPromptAsksOnlyAPlayerOfTheRatingAge) {
    for (const AgeCase& c : kAgeCases) {
        SCOPED_TRACE(c.name);
        player(c);
        minimumAge(c);
        // The prompt is due from the start, so after the first 120 seconds the player's age is all
        // that decides.
        Settings::setString("qvStartTime", "0");
        addQuitMenu();
        RateItAutomatic* r = addPrompt();
        EXPECT_FALSE(panelShown(r)) << "the start check";
        seconds(121);
        r->activateRating();
        EXPECT_EQ(panelShown(r), c.asked) << "due and at a quiet moment";
        // Closing with "exit" clears the panel away, so that finding it shown after the quit below
        // proves it was opened again.
        if (c.asked) r->deactivateRating("exit");
        // A new run: the quit asks again, unless the player is too young.
        Settings::setInt("qvratingNoMoreSession", 0);
        backKey();
        tapGui("quit");
        EXPECT_EQ(r->quitModus, c.asked);
        EXPECT_EQ(panelShown(r), c.asked);
        frames(30);
        EXPECT_EQ(activeScene(), c.asked ? "" : "PrePostAd")
            << "without the prompt the quit goes on at once";
        const std::vector<std::string> starts = analytics("ratingAutomatic_v2");
        // Only starts that come from a quit are counted, as the prompt shown earlier in the case
        // has logged a start of its own.
        EXPECT_EQ(std::count(starts.begin(), starts.end(), "button=quit_rate_start"),
                  c.asked ? 1 : 0);
    }
}

TEST_F(RatingAgeTest, TheRateNowDialogAndItsStartButtonShowOnlyToAPlayerOfTheRatingAge) {
    for (const AgeCase& c : kAgeCases) {
        SCOPED_TRACE(c.name);
        player(c);
        minimumAge(c);
        Settings::setString("qvStartTime", "0");
        RateItNow* r = addRateNow();
        // The due time is past and no stars are stored, so a start button that stays hidden is
        // hidden because of the age.
        EXPECT_EQ(r->startButton->activeSelf(), c.asked) << "a game scene, due";
        r->activateRating();
        EXPECT_EQ(r->myPanel->activeSelf(), c.asked);

        // The post-ad pass of a first quit: a child's goes on to the post-ad at once.
        player(c);
        postAdPass();
        // The minimum is set after the post-ad scene is loaded and before the dialog is built,
        // since the dialog reads it while it starts.
        minimumAge(c);
        // An active object of this name plays the start-up driver. A dialog that takes the pass
        // must switch it off, or the post-ad would go on behind the question.
        eng::GameObject* driver = make("PreAd");
        r = addRateNow();
        EXPECT_EQ(r->postAdMode, c.asked);
        EXPECT_EQ(r->myPanel->activeSelf(), c.asked);
        EXPECT_EQ(r->gameObject().activeSelf(), c.asked);
        EXPECT_EQ(driver->activeSelf(), !c.asked) << "the start-up driver goes on with the post-ad";
        // The flag is 0 for the players who are asked as well, because it is written when the
        // dialog closes and nobody closes it here.
        EXPECT_EQ(Settings::getInt("qvRatingPostad"), 0) << "a child's pass leaves the flag";
    }
}

}  // namespace
}  // namespace qv::test
