/*
 * Shows a star dialog either from a start button in a game scene or at once in the post-ad pass of
 * the start-up scene. startCheck chooses between the two, and postAdMode carries that choice to
 * the closing, where it decides whether the app ends. The closing goes through deactivateRating,
 * which records that the dialog was seen and, for "rate", opens the store page by a routine. The
 * due time is shared with RateItAutomatic through RatingDue.
 */
#include "promo/rate_it_now.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/platform/device.h"
#include "promo/outward_link.h"
#include "promo/rating_age.h"
#include "promo/rating_due.h"
#include "promo/rating_texts.h"
#include "services/global_variables.h"

namespace qv {

using N = RateItNow;

ENG_REGISTER(RateItNow) {
    b.field("waitMinutes", &N::waitMinutes)
        .field("test", &N::test)
        .field("testResetRatingKeys", &N::testResetRatingKeys)
        .field("debugOn", &N::debugOn)
        .field("myPanel", &N::myPanel)
        .field("okButton", &N::okButton)
        .field("rateButton", &N::rateButton)
        .field("startButton", &N::startButton)
        .field("myEventSystem", &N::myEventSystem)
        .field("textTop", &N::textTop)
        .field("textStar", &N::textStar)
        .field("text1", &N::text1)
        .field("text2", &N::text2)
        .field("text3", &N::text3)
        .field("text4", &N::text4)
        .field("text5", &N::text5)
        .field("ok", &N::ok)
        .field("rateIt", &N::rateIt)
        .message("activateRating", &N::activateRating)
        .message("Clicked", &N::Clicked)
        .message("deactivateRating", &N::deactivateRating)
        .message("showAnswer", &N::showAnswer)
        .message("setLanguage", &N::setLanguage);
}

namespace {

constexpr std::string_view kStartUpDriverName = "PreAd";
using L = eng::SystemLanguage;
constexpr L kCycle[] = {L::English,
                        L::German,
                        L::Italian,
                        L::Spanish,
                        L::French,
                        L::Russian,
                        L::Vietnamese,
                        L::Turkish,
                        L::Thai,
                        L::Swedish,
                        L::Romanian,
                        L::Portuguese,
                        L::Polish,
                        L::Japanese,
                        L::Indonesian,
                        L::Hungarian,
                        L::Finnish,
                        L::Arabic,
                        L::ChineseTraditional,
                        L::Unknown};

void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}

void setText(const eng::Ref<eng::Text>& text, std::string_view value) {
    if (text) text->text = std::string(value);
}

}  // namespace

void RateItNow::awake() {
    systemLanguage = eng::Device::systemLanguage();
}

void RateItNow::onEnable() {
    // The check runs once for this component; setLanguage gets past this by calling startCheck
    // directly.
    if (checked_) return;
    checked_ = true;
    startCheck();
}

void RateItNow::startCheck() {
    if (testResetRatingKeys)
        for (std::string_view key : {"qvRatingPostad", "qvStartTime", "qvstars"})
            eng::Settings::deleteKey(key);
    applyTexts();
    const bool mayAsk = ratingMayAsk();
    // No return here: the due time further down is still set for a player who may not be asked.
    if (!mayAsk) {
        setActive(startButton, false);
        setActive(myPanel, false);
        if (debugOn)
            eng::log::info("RateItNow: not shown, the player is under " +
                           std::to_string(minimumRatingAge()) + " or of unknown age");
    }
    if (test) return;
    if (eng::Settings::getInt("qvstars") > 0) setActive(startButton, false);
    if (eng::Engine::current().scenes().activeScene().name() == "PrePostAd") {
        const GlobalVariables* global = GlobalVariables::find();
        if (mayAsk && eng::Settings::getInt("qvRatingPostad") == 0 && global &&
            global->global_postpread == "postad") {
            setActive(startButton, false);
            postAdMode = true;
            setActive(myEventSystem, true);
            setActive(myPanel, true);
            // The start-up driver would end the app at once or cover the dialog with the post-ad
            // picture; this dialog ends the app itself when it closes.
            if (eng::GameObject* driver = eng::find(kStartUpDriverName)) driver->setActive(false);
            return;
        }
        // Shown once in the app's life, not in this pass, or never to a child; the due time is
        // still set below.
        gameObject().setActive(false);
    }
    // RateItAutomatic fills the same due time with its own waitMinutes, so this has an effect only
    // where none is set yet.
    RatingDue::setIfEmpty(waitMinutes);
    // The start button is switched off in several places but never on, so it has to be active in
    // the scene to be seen once the rating is due.
    if (RatingDue::now() < RatingDue::ticks().value_or(0)) setActive(startButton, false);
}

void RateItNow::applyTexts() {
    const std::optional<RateNowTexts> row = rateNowTexts(systemLanguage);
    // A language without a row leaves the scene's texts in place.
    if (!row) return;
    setText(textTop, row->textTop);
    setText(textStar, row->textStar);
    setText(text1, row->text1);
    setText(text2, row->text2);
    setText(text3, row->text3);
    setText(text4, row->text4);
    setText(text5, row->text5);
    setText(ok, row->ok);
    setText(rateIt, row->rateIt);
}

// Only the age is tested. Stars and due time act by hiding the start button, so a call from
// elsewhere opens the dialog in spite of them.
void RateItNow::activateRating() {
    if (ratingMayAsk()) setActive(myPanel, true);
}

void RateItNow::showAnswer(int star) {
    const eng::Ref<eng::Text>* answers[] = {&text1, &text2, &text3, &text4, &text5};
    // Star 2 shows text3 and hides the other four answers as well as textStar. A number outside 0
    // to 4, such as -1, hides all five and brings textStar back.
    for (int i = 0; i < 5; ++i)
        if (*answers[i]) (*answers[i])->gameObject().setActive(i == star);
    if (textStar) textStar->gameObject().setActive(star < 0 || star > 4);
}

void RateItNow::Clicked() {
    // The mode is handed over as a value, so the routine knows from its start whether the app has
    // to end afterwards.
    startRoutine(openStorePage(postAdMode));
}

eng::Routine RateItNow::openStorePage(bool thenEnd) {
    const OutwardLink link("RateItNow");
    while (!link.decided()) co_await eng::NextFrame{};
    link.open("market://details?id=" + eng::Application::identifier());
    // Comes after the link is decided and opened; ending earlier would close the app while the
    // player is still being asked.
    if (thenEnd) endApp();
}

void RateItNow::deactivateRating(const std::string& logType) {
    const int stars = eng::Settings::getInt("qvstars");
    setActive(myPanel, false);
    setActive(okButton, false);
    setActive(rateButton, false);
    // Written in both modes, so a dialog closed in a game scene also counts as the one showing,
    // and the post-ad pass then leaves it out.
    eng::Settings::setInt("qvRatingPostad", 1);
    // Here the app is on its way out: "rate" ends it after the store link, anything else ends it
    // directly. The start button no longer matters.
    if (postAdMode) {
        if (logType == "rate")
            Clicked();
        else
            endApp();
        return;
    }
    if (stars > 0) setActive(startButton, false);
    if (logType == "rate") Clicked();
}

void RateItNow::endApp() {
    // Lets the end be started once only, even if the dialog is closed twice within the second
    // before quit.
    if (dieApp) return;
    dieApp = true;
    startRoutine(endAppLater());
}

eng::Routine RateItNow::endAppLater() {
    co_await eng::WaitSeconds{1};
    if (debugOn) eng::log::info("RateItNow: the app ends");
    eng::Application::quit();
}

void RateItNow::setLanguage() {
    const size_t count = std::size(kCycle);
    for (size_t i = 0; i < count; ++i)
        if (kCycle[i] == systemLanguage) {
            // Unknown has index 19 of 20, so the next index is 20 % 20 = 0, English. The break
            // keeps the loop from matching the new language in the next pass; a language outside
            // the table stays unchanged.
            systemLanguage = kCycle[(i + 1) % count];
            break;
        }
    startCheck();
}

}  // namespace qv
