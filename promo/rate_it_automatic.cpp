/*
 * Runs a rating dialog that can be opened by a message, by two waiting routines or by the quit
 * menu through quitRating. The first check fills the texts and hides the panel where it may not
 * show; activateRating and quitRating then decide afresh and share showPrompt, and
 * deactivateRating gives back what showPrompt hid or held. showedRateFrames tells the idle routine
 * to stop, and quitModus makes the closing hand the quit back to the quit menu. Settings keys hold
 * the stars, the number of closings and an earlier yes, and qvstars is read by RateItNow too.
 */
#include "promo/rate_it_automatic.h"

#include <array>

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/input/full_screen_menus.h"
#include "engine/platform/analytics.h"
#include "engine/platform/device.h"
#include "promo/outward_link.h"
#include "promo/quit_menu.h"
#include "promo/rating_age.h"
#include "promo/rating_due.h"
#include "promo/rating_log.h"
#include "promo/rating_texts.h"

namespace qv {

using R = RateItAutomatic;

// The strings are separate from the C++ names, so renaming a member must leave its string alone,
// odd spellings such as testFinalPictureTitleRTLArab included.
ENG_REGISTER(RateItAutomatic) {
    b.field("waitMinutes", &R::waitMinutes)
        .field("waitAfterStartSeconds", &R::waitAfterStartSeconds)
        .field("instantStartActive", &R::instantStartActive)
        .field("instantStartSeconds", &R::instantStartSeconds)
        .field("waitDaysAfterSessionRatings", &R::waitDaysAfterSessionRatings)
        .field("talkingAnimatorIdleCheck", &R::talkingAnimatorIdleCheck)
        .field("idleName", &R::idleName)
        .field("test", &R::test)
        .field("testResetRatingKeys", &R::testResetRatingKeys)
        .field("debugOn", &R::debugOn)
        .field("imageShown", &R::imageShown)
        .field("myPanel", &R::myPanel)
        .field("startPicturePanel", &R::startPicturePanel)
        .field("endPicturePanel", &R::endPicturePanel)
        .field("endTextPanelQuit", &R::endTextPanelQuit)
        .field("askAgainPanel", &R::askAgainPanel)
        .field("alreadyDone", &R::alreadyDone)
        .field("myEventSystem", &R::myEventSystem)
        .field("textPictureTop", &R::textPictureTop)
        .field("rateIt", &R::rateIt)
        .field("textFinalPictureTitle", &R::textFinalPictureTitle)
        .field("yesButton", &R::yesButton)
        .field("noButton", &R::noButton)
        .field("textNoFeedback", &R::textNoFeedback)
        .field("cancelButton", &R::cancelButton)
        .field("rateItBubble", &R::rateItBubble)
        .field("alreadyDoneText", &R::alreadyDoneText)
        .field("rateItAskAgainTitle", &R::rateItAskAgainTitle)
        .field("textNoTitle", &R::textNoTitle)
        .field("textNoRateIt", &R::textNoRateIt)
        .field("rateItAskAgain", &R::rateItAskAgain)
        .field("textPictureTopRTLArab", &R::textPictureTopRTLArab)
        .field("rateItRTLArab", &R::rateItRTLArab)
        .field("textNoRateItButtonRTLArab", &R::textNoRateItButtonRTLArab)
        .field("textNoRateItRTLArab", &R::textNoRateItRTLArab)
        .field("testFinalPictureTitleRTLArab", &R::testFinalPictureTitleRTLArab)
        .field("yesButtonRTLArab", &R::yesButtonRTLArab)
        .field("noButtonRTLArab", &R::noButtonRTLArab)
        .field("textNoFeedbackRTLArab", &R::textNoFeedbackRTLArab)
        .field("cancelButtonRTLArab", &R::cancelButtonRTLArab)
        .field("rateItArabText", &R::rateItArabText)
        .field("textNoRateItAskAgainButtonRTLArab", &R::textNoRateItAskAgainButtonRTLArab)
        .field("rateItAskAgainTitleArabText", &R::rateItAskAgainTitleArabText)
        .field("alreadyDoneArabText", &R::alreadyDoneArabText)
        .field("textPictureTopRTL", &R::textPictureTopRTL)
        .field("rateItRTL", &R::rateItRTL)
        .field("textNoRateItButtonRTL", &R::textNoRateItButtonRTL)
        .field("textNoRateItRTL", &R::textNoRateItRTL)
        .field("testFinalPictureTitleRTL", &R::testFinalPictureTitleRTL)
        .field("yesButtonRTL", &R::yesButtonRTL)
        .field("noButtonRTL", &R::noButtonRTL)
        .field("textNoFeedbackRTL", &R::textNoFeedbackRTL)
        .field("cancelButtonRTL", &R::cancelButtonRTL)
        .field("rateItPersianText", &R::rateItPersianText)
        .field("textNoRateItAskAgainButtonRTL", &R::textNoRateItAskAgainButtonRTL)
        .field("rateItAskAgainTitlePersText", &R::rateItAskAgainTitlePersText)
        .field("alreadyDonePersText", &R::alreadyDonePersText)
        .field("feedbackInput", &R::feedbackInput)
        .field("feedbackText", &R::feedbackText)
        .field("rateCharacterImageUI", &R::rateCharacterImageUI)
        .field("rateCharacterImage", &R::rateCharacterImage)
        .message("activateRating", &R::activateRating)
        .message("realRating", &R::realRating)
        .message("deactivateRating", &R::deactivateRating)
        .message("Clicked", &R::Clicked)
        .message("resetRatingKeys", &R::resetRatingKeys)
        .message("setLanguage", &R::setLanguage);
}

namespace {

// Each text slot with its right-to-left stand-ins.
struct RightToLeftSlot {
    // Pointers to members keep the table constant and free of any instance; applyTexts and
    // setLanguage join them to their own object with this->*.
    eng::Ref<eng::Text> R::*text;
    eng::Ref<eng::GameObject> R::*arabic;
    eng::Ref<eng::GameObject> R::*persian;
};
// The order in a row is text, Arabic, Persian. The last two have the same type, so a swap would
// compile and show the wrong script. Names do not always match across a row: textNoTitle goes with
// textNoRateItRTLArab, and textNoRateIt with textNoRateItButtonRTLArab.
constexpr RightToLeftSlot kRightToLeft[] = {
    {&R::textPictureTop, &R::textPictureTopRTLArab, &R::textPictureTopRTL},
    {&R::rateIt, &R::rateItRTLArab, &R::rateItRTL},
    {&R::textNoRateIt, &R::textNoRateItButtonRTLArab, &R::textNoRateItButtonRTL},
    {&R::textNoTitle, &R::textNoRateItRTLArab, &R::textNoRateItRTL},
    {&R::textFinalPictureTitle, &R::testFinalPictureTitleRTLArab, &R::testFinalPictureTitleRTL},
    {&R::yesButton, &R::yesButtonRTLArab, &R::yesButtonRTL},
    {&R::noButton, &R::noButtonRTLArab, &R::noButtonRTL},
    {&R::textNoFeedback, &R::textNoFeedbackRTLArab, &R::textNoFeedbackRTL},
    {&R::cancelButton, &R::cancelButtonRTLArab, &R::cancelButtonRTL},
    {&R::rateItBubble, &R::rateItArabText, &R::rateItPersianText},
    {&R::rateItAskAgain, &R::textNoRateItAskAgainButtonRTLArab, &R::textNoRateItAskAgainButtonRTL},
    {&R::rateItAskAgainTitle, &R::rateItAskAgainTitleArabText, &R::rateItAskAgainTitlePersText},
    {&R::alreadyDoneText, &R::alreadyDoneArabText, &R::alreadyDonePersText},
};

// The test aid's cycle; Chinese Traditional comes four times with other language codes.
struct CycleStep {
    eng::SystemLanguage language;
    std::string_view code;  // empty: the code stays
};
using L = eng::SystemLanguage;
constexpr CycleStep kCycle[] = {
    {L::English, ""},
    {L::German, ""},
    {L::Italian, ""},
    {L::Spanish, ""},
    {L::French, ""},
    {L::Russian, ""},
    {L::Vietnamese, ""},
    {L::Turkish, ""},
    {L::Thai, ""},
    {L::Swedish, ""},
    {L::Romanian, ""},
    {L::Portuguese, ""},
    {L::Polish, ""},
    {L::Japanese, ""},
    {L::Indonesian, ""},
    {L::Hungarian, ""},
    {L::Finnish, ""},
    {L::Arabic, ""},
    {L::ChineseSimplified, ""},
    {L::ChineseTraditional, "hin"},
    {L::ChineseTraditional, "per"},
    {L::ChineseTraditional, "eng"},
    {L::Unknown, ""},
};

// An unassigned reference is skipped, so a scene may leave out panels or texts it does not use.
void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void setText(const eng::Ref<eng::Text>& text, std::string_view value) {
    if (text) text->text = std::string(value);
}

}  // namespace

void RateItAutomatic::awake() {
    systemLanguage = eng::Device::systemLanguage();
    if (feedbackInput) feedbackInput->multiLine = true;
    // The locale's code comes from the Android side; elsewhere the call fails and "ita" stays.
    const std::string code =
        eng::Application::platform() == eng::Platform::Android ? eng::Device::iso3Language() : "";
    if (!code.empty()) languageCode = code;
}

void RateItAutomatic::onEnable() {
    // Switching the object off and on again must not repeat the check, which could hide an open
    // prompt or start the routines a second time.
    if (checked_) return;
    checked_ = true;
    startCheck();
}

void RateItAutomatic::debug(const std::string& line) const {
    if (debugOn) eng::log::info("Rating: " + line);
}

// A positive star count or the flag set by deactivateRating is enough. quitRating spells out the
// same two tests the other way round, so a change here has to be made there as well.
bool RateItAutomatic::closedForThisRun() const {
    return eng::Settings::getInt("qvstars") > 0 ||
           eng::Settings::getInt("qvratingNoMoreSession") == 1;
}

// More than a question: when it answers true it has also hidden the panel and set
// showedRateFrames, which ends idleCheck. Callers therefore just return.
bool RateItAutomatic::tooYoung() {
    if (ratingMayAsk()) return false;
    setActive(myPanel, false);
    showedRateFrames = true;
    debug("not shown: the player is under " + std::to_string(minimumRatingAge()) +
          " or of unknown age");
    return true;
}

void RateItAutomatic::startCheck() {
    // Comes first, because the due time and the stars are read further down.
    if (testResetRatingKeys) resetRatingKeys();
    // Done even when the prompt stays hidden for now, since neither activateRating nor quitRating
    // fills the texts when it opens the panel later.
    applyTexts();
    if (tooYoung()) return;
    // In test mode the panel stays as the scene has it; activateRating and quitRating set the
    // waits to zero themselves.
    if (test) return;
    // Sets a due time only where there is none. RateItNow uses the same RatingDue with its own
    // waitMinutes, so whichever runs first decides.
    RatingDue::setIfEmpty(waitMinutes);
    if (closedForThisRun()) {
        setActive(myPanel, false);
        debug("closed for this run or rated");
        return;
    }
    const int64_t due = RatingDue::ticks().value_or(0), now = RatingDue::now();
    if (talkingAnimatorIdleCheck) startRoutine(idleCheck());
    // The instant start needs the due time to be past but not the wait after the start: with the
    // defaults the prompt can come 3 seconds after this check, although waitAfterStartSeconds is
    // 120.
    if (instantStartActive && due < now) startRoutine(instantStart());
    // This line only hides. At 60 seconds into the run, with a wait of 120, the panel goes off
    // even if the due time is past; when both waits are over it stays as the scene has it.
    if (!(now >= due && eng::Time::time() >= waitAfterStartSeconds)) setActive(myPanel, false);
}

void RateItAutomatic::applyTexts() {
    // Without a row for the language the slots keep the texts they already have.
    if (const std::optional<AutomaticRatingTexts> row =
            automaticRatingTexts(systemLanguage, languageCode)) {
        setText(textPictureTop, row->textPictureTop);
        setText(rateIt, row->rateIt);
        setText(textFinalPictureTitle, row->textFinalPictureTitle);
        setText(yesButton, row->yesButton);
        setText(noButton, row->noButton);
        setText(textNoFeedback, row->textNoFeedback);
        setText(cancelButton, row->cancelButton);
        setText(rateItBubble, row->rateItBubble);
        setText(alreadyDoneText, row->alreadyDoneText);
        setText(rateItAskAgainTitle, row->rateItAskAgainTitle);
    }
    // These three slots have no column of their own in the row and repeat the label of rateIt.
    // They are copied before the right-to-left step below empties rateIt.
    if (rateIt) {
        setText(textNoTitle, rateIt->text);
        setText(textNoRateIt, rateIt->text);
        setText(rateItAskAgain, rateIt->text);
    }
    const RightToLeft rtl = rightToLeftFor(systemLanguage, languageCode);
    if (rtl == RightToLeft::None) return;
    // Runs after the filling, so that the plain text does not stand beside the prepared object.
    // Objects are only switched on here; setLanguage switches the old ones off before it applies
    // another language.
    for (const RightToLeftSlot& slot : kRightToLeft) {
        setText(this->*slot.text, "");
        setActive(this->*(rtl == RightToLeft::Arabic ? slot.arabic : slot.persian), true);
    }
}

void RateItAutomatic::activateRating() {
    if (tooYoung()) return;
    if (test) {
        waitAfterStartSeconds = 0;
        RatingDue::set(0);
    }
    // Setting showedRateFrames here also stops idleCheck, which would otherwise go on asking every
    // ten seconds for nothing.
    if (closedForThisRun()) {
        setActive(myPanel, false);
        showedRateFrames = true;
        return;
    }
    RatingDue::setIfEmpty(waitMinutes);
    // Both waits must be over, unless the instant start has begun. With a wait of 120, a call at
    // 90 seconds does nothing, and showedRateFrames stays false so that idleCheck tries again.
    const bool due = (RatingDue::ticks().value_or(0) < RatingDue::now() &&
                      waitAfterStartSeconds < eng::Time::time()) ||
                     instantStartStarted;
    if (!due) return;
    showPrompt();
    logStart("standard_rate_start");
}

// Unlike activateRating this does not look at the due time or the wait after the start: a quit
// brings up the prompt whenever age, stars and the closing flag allow it. On false the caller has
// to carry on with the quit itself.
bool RateItAutomatic::quitRating() {
    if (tooYoung()) return false;
    if (test) {
        waitAfterStartSeconds = 0;
        RatingDue::set(0);
    }
    if (eng::Settings::getInt("qvstars") <= 0 &&
        eng::Settings::getInt("qvratingNoMoreSession") != 1) {
        showPrompt();
        // Remembered until the closing, where endQuit passes the quit on only if this is set.
        quitModus = true;
        logStart("quit_rate_start");
        return true;
    }
    setActive(myPanel, false);
    showedRateFrames = true;
    return false;
}

void RateItAutomatic::logStart(std::string_view type) {
    eng::Analytics::logEvent("ratingAutomatic_v2", "button", type);
    eng::log::info("logtype: " + std::string(type));
}

void RateItAutomatic::showPrompt() {
    showedRateFrames = true;
    setActive(myPanel, true);
    if (myPanel) eng::FullScreenMenus::open(*myPanel);
    // The key is set by realRating, so a player who once said yes gets the ask-again panel and not
    // the opening question.
    if (eng::Settings::getInt("posrater") == 1) {
        if (!rateCharacterImage.empty() && rateCharacterImageUI) {
            const int count = static_cast<int>(rateCharacterImage.size());
            // The last picture is kept out of the draw when there are two or more.
            const int pick = count >= 2 ? eng::Random::range(0, count - 1) : 0;
            rateCharacterImageUI->texture = rateCharacterImage[static_cast<size_t>(pick)];
        }
        setActive(askAgainPanel, true);
        if (eng::Settings::getInt("qvstarsalreadydone") > 0) setActive(alreadyDone, true);
    } else {
        setActive(startPicturePanel, true);
    }
    for (std::string_view name : {"Shop Spot Android", "App Spot Android", "Social Networks"})
        if (eng::GameObject* o = eng::find(name); o && o->activeSelf()) {
            // Only objects that are on are switched off and noted, so that the closing does not
            // switch on something that was off before the prompt.
            o->setActive(false);
            hidden_.emplace_back(o);
        }
    // Has its counterparts in deactivateRating: activateAds and restoreBannerSwitch. A new way of
    // closing the prompt has to go through there.
    ads_.hold();
    // A scene that has an event system already keeps it; the prompt's own is only for scenes
    // without one.
    if (!eng::EventSystem::current()) setActive(myEventSystem, true);
}

void RateItAutomatic::realRating() {
    setActive(startPicturePanel, false);
    setActive(endPicturePanel, true);
    eng::Settings::setInt("posrater", 1);
    eng::Analytics::logEvent("ratingAutomatic_v2", "button", "yes");
}

void RateItAutomatic::deactivateRating(const std::string& logType) {
    // Not a closing: the prompt moves on to the feedback panel, so nothing is counted, the ads
    // stay held and hidden_ is kept for the real closing.
    if (logType == "no") {
        setActive(startPicturePanel, false);
        setActive(endTextPanelQuit, true);
        return;
    }
    setActive(myPanel, false);
    ads_.activateAds();
    const int tries = eng::Settings::getInt("qvratingtries") + 1;
    eng::Settings::setInt("qvratingtries", tries);
    eng::Settings::setInt("qvratingNoMoreSession", 1);
    // With three closings stored, this one makes tries 4 and is the first to move the due time, by
    // 0.9 days or about 21.6 hours with the default; each later closing moves it again.
    if (tries > 3) RatingDue::moveDays(waitDaysAfterSessionRatings);

    std::string logged = logType;
    // activeSelf reads an object's own switch, so the answer holds although myPanel was switched
    // off above.
    const auto on = [](const eng::Ref<eng::GameObject>& o) { return o && o->activeSelf(); };
    if (logType == "exit")
        logged = on(startPicturePanel) ? "exit_start_screen"
                 : on(endPicturePanel) ? "exit_yes_screen"
                 : on(askAgainPanel)   ? "exit_ask_again_screen"
                                       : "exit";
    else if (logType == "rate_2")
        logged = "rate_ask_again_screen";
    eng::Analytics::logEvent("ratingAutomatic_v2", "button", logged);
    debug("closed with " + logType + ", closing number " + std::to_string(tries));

    for (const eng::Ref<eng::GameObject>& o : hidden_) setActive(o, true);
    hidden_.clear();
    ads_.restoreBannerSwitch();

    quitMenu* menu = nullptr;
    if (eng::GameObject* o = eng::find(quitMenu::kObjectName)) menu = o->getComponent<quitMenu>();
    // Does nothing outside a quit, or when no quit menu was found.
    const auto endQuit = [&](float seconds) {
        if (quitModus && menu) menu->rateWaitLoadScene(seconds);
    };
    if (logType == "rate" || logType == "rate_2") {
        // From now on showPrompt also switches on alreadyDone beside the ask-again panel.
        eng::Settings::setInt("qvstarsalreadydone", 1);
        Clicked();
        return;
    }
    if (logType == "alreadydone") {
        // Any positive count closes the prompt for good. 10 lies outside the 1 to 5 of the star
        // picker, and a count the player has given is not overwritten.
        if (eng::Settings::getInt("qvstars") == 0) eng::Settings::setInt("qvstars", 10);
        endQuit(0);
    } else if (logType == "ratequit" || logType == "ratecancel") {
        if (logType == "ratequit") {
            RatingFeedback f;
            // The input field comes first, then the plain text, and with neither assigned the
            // feedback is empty.
            f.feedback = feedbackInput  ? feedbackInput->text()
                         : feedbackText ? feedbackText->text
                                        : "";
            f.stars = eng::Settings::getInt("qvstars");
            f.ratetries = tries;
            f.imageShown = imageShown;
            startRoutine(sendRatingLog(std::move(f)));
        }
        // The log routine has been started before this, and the two seconds give it time to run
        // before the quit scene loads.
        endQuit(2);
    } else if (logType == "exit") {
        endQuit(0);
    }
}

void RateItAutomatic::Clicked() {
    startRoutine(openStorePage());
}

eng::Routine RateItAutomatic::openStorePage() {
    // The link is a local of the routine, so it lives across the frames spent waiting and is still
    // there for open.
    const OutwardLink link("Rating");
    while (!link.decided()) co_await eng::NextFrame{};
    link.open("market://details?id=" + eng::Application::identifier());
}

void RateItAutomatic::resetRatingKeys() {
    for (std::string_view key : {"qvRatingPostad", "qvStartTime", "qvstars"})
        eng::Settings::deleteKey(key);
}

void RateItAutomatic::setLanguage() {
    // Both scripts are cleared without asking which was on, because applyTexts only ever switches
    // objects on.
    for (const RightToLeftSlot& slot : kRightToLeft) {
        setActive(this->*slot.arabic, false);
        setActive(this->*slot.persian, false);
    }
    const size_t count = std::size(kCycle);
    for (size_t i = 0; i < count; ++i) {
        const CycleStep& step = kCycle[i];
        if (step.language != systemLanguage) continue;
        // Chinese Traditional stands in several steps, so the language alone would match the first
        // one each time and the cycle would never get past it. From "hin" the code leads on to
        // "per".
        if (step.language == L::ChineseTraditional && step.code != languageCode) continue;
        // The remainder closes the ring: from Unknown, the last step, the next is English again.
        const CycleStep& next = kCycle[(i + 1) % count];
        systemLanguage = next.language;
        if (!next.code.empty()) languageCode = std::string(next.code);
        // Without the break the next pass would match the language just set and run on to the end
        // of the table. A language that is not in the table stays as it is.
        break;
    }
    startCheck();
}

eng::Routine RateItAutomatic::idleCheck() {
    // Asks every ten real seconds until a prompt was shown or ruled out. The flag is read again
    // after the wait, because a quit may have opened the prompt meanwhile.
    while (!showedRateFrames) {
        co_await eng::WaitRealSeconds{10};
        if (showedRateFrames) co_return;
        if (talkingAnimatorIdleCheck &&
            talkingAnimatorIdleCheck->getCurrentAnimatorStateInfo(0).isName(idleName))
            activateRating();
    }
}

eng::Routine RateItAutomatic::instantStart() {
    // Set before the wait, so an activateRating from elsewhere during these seconds passes the due
    // test as well.
    instantStartStarted = true;
    co_await eng::WaitRealSeconds{instantStartSeconds};
    activateRating();
}

}  // namespace qv
