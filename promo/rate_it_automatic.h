#pragma once
// The automatic rating prompt: at a quiet moment, once it is due (ten minutes after the first
// start, not in the first two minutes of a run), it asks whether the player likes the app; "yes"
// leads to the store page, "no" to a feedback screen with stars and a text sent to the ad
// server. It also stands in the way of a quit from the quit menu until it is closed. It shows
// at most once a run, never again once stars were given, and after the fourth closing only a
// good day later each time. A child is never asked (rating_age.h): the quit goes on as if the
// prompt were not due. The dialog is built in the scene's interface; this component
// switches its panels and fills its texts in the device's language (right to left for Arabic
// and Persian, with prepared objects).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/platform/device_profile.h"
#include "promo/ads_manager_hold.h"

namespace qv {

class RateItAutomatic : public eng::Component {
    ENG_COMPONENT(RateItAutomatic, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Rate It Automatic";

    double waitMinutes = 10;
    double waitAfterStartSeconds = 120;
    bool instantStartActive = false;
    float instantStartSeconds = 3;
    // The single-precision 0.9 widened, as the prompt has always used it.
    double waitDaysAfterSessionRatings = static_cast<double>(0.9f);
    eng::Ref<eng::Animator> talkingAnimatorIdleCheck;
    std::string idleName = "Idle";
    bool test = false, testResetRatingKeys = false, debugOn = false;
    int imageShown = 0;

    eng::Ref<eng::GameObject> myPanel, startPicturePanel, endPicturePanel, endTextPanelQuit,
        askAgainPanel, alreadyDone, myEventSystem;
    eng::Ref<eng::Text> textPictureTop, rateIt, textFinalPictureTitle, yesButton, noButton,
        textNoFeedback, cancelButton, rateItBubble, alreadyDoneText, rateItAskAgainTitle,
        textNoTitle, textNoRateIt, rateItAskAgain;
    eng::Ref<eng::GameObject> textPictureTopRTLArab, rateItRTLArab, textNoRateItButtonRTLArab,
        textNoRateItRTLArab, testFinalPictureTitleRTLArab, yesButtonRTLArab, noButtonRTLArab,
        textNoFeedbackRTLArab, cancelButtonRTLArab, rateItArabText,
        textNoRateItAskAgainButtonRTLArab, rateItAskAgainTitleArabText, alreadyDoneArabText;
    eng::Ref<eng::GameObject> textPictureTopRTL, rateItRTL, textNoRateItButtonRTL, textNoRateItRTL,
        testFinalPictureTitleRTL, yesButtonRTL, noButtonRTL, textNoFeedbackRTL, cancelButtonRTL,
        rateItPersianText, textNoRateItAskAgainButtonRTL, rateItAskAgainTitlePersText,
        alreadyDonePersText;
    eng::Ref<eng::InputField> feedbackInput;
    eng::Ref<eng::Text> feedbackText;
    eng::Ref<eng::Image> rateCharacterImageUI;
    std::vector<std::shared_ptr<eng::Texture>> rateCharacterImage;

    eng::SystemLanguage systemLanguage = eng::SystemLanguage::Unknown;
    std::string languageCode = "ita";
    bool showedRateFrames = false;
    bool quitModus = false;
    bool instantStartStarted = false;

    void awake() override;
    void onEnable() override;

    void activateRating();
    // The quit menu's question: true when the prompt now shows and will end the quit itself.
    bool quitRating();
    void realRating();
    void deactivateRating(const std::string& logType);
    // The app's store page, after the parental gate.
    void Clicked();
    void resetRatingKeys();
    // A test aid: the next language of the cycle, texts applied again.
    void setLanguage();

private:
    void startCheck();
    void applyTexts();
    void showPrompt();
    void logStart(std::string_view type);
    bool closedForThisRun() const;
    // A player under the rating age (or of unknown age): the prompt is hidden and decided.
    bool tooYoung();
    eng::Routine idleCheck();
    eng::Routine instantStart();
    eng::Routine openStorePage();
    void debug(const std::string& line) const;

    bool checked_ = false;
    std::vector<eng::Ref<eng::GameObject>> hidden_;
    AdsManagerHold ads_;
};

}  // namespace qv
