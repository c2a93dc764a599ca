#pragma once
// The rate-now dialog: a star question whose answer leads to the store page or just closes.
// In a game scene a start button (shown once the rating is due and while no stars were given)
// opens it. In the start-up scene's post-ad pass, while the app is being quit, it shows at once,
// a single time in the app's life, and the app ends a second after it is closed; meanwhile the
// start-up driver on "PreAd" is held off, so that its post-ad neither covers nor ends it. A
// child never sees it (rating_age.h): the post-ad pass then shows the post-ad and ends the app.
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device_profile.h"

namespace qv {

class RateItNow : public eng::Component {
    ENG_COMPONENT(RateItNow, eng::Component)
public:
    double waitMinutes = 15;
    bool test = false, testResetRatingKeys = false, debugOn = false;
    eng::Ref<eng::GameObject> myPanel, okButton, rateButton, startButton, myEventSystem;
    eng::Ref<eng::Text> textTop, textStar, text1, text2, text3, text4, text5, ok, rateIt;

    eng::SystemLanguage systemLanguage = eng::SystemLanguage::Unknown;
    bool postAdMode = false;
    bool dieApp = false;

    void awake() override;
    void onEnable() override;

    // Opens the dialog, unless the player is too young to be asked.
    void activateRating();
    // The store page (after the parental gate); in post-ad mode then the app's end.
    void Clicked();
    // "rate" for the rate button, anything else for OK or close.
    void deactivateRating(const std::string& logType);
    // Shows the answer for star 0 to 4 (text1 to text5) and hides the others.
    void showAnswer(int star);
    // A test aid: the next language of the cycle, and the start check again.
    void setLanguage();

private:
    void startCheck();
    void applyTexts();
    void endApp();
    eng::Routine openStorePage(bool thenEnd);
    eng::Routine endAppLater();

    bool checked_ = false;
};

}  // namespace qv
