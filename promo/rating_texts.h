#pragma once
// The rating dialogs' texts in the device's language: one row per language, every slot set.
// Rows are picked by the system language, Hindi by the locale's three-letter code "hin" (before
// the language); a
// language without a row keeps the texts the scene gives.
#include <optional>
#include <string_view>

#include "engine/platform/device_profile.h"

namespace qv {

// The automatic prompt (RateItAutomatic).
struct AutomaticRatingTexts {
    std::string_view textPictureTop, rateIt, textFinalPictureTitle, yesButton, noButton,
        textNoFeedback, cancelButton, rateItBubble, alreadyDoneText, rateItAskAgainTitle;
};
std::optional<AutomaticRatingTexts> automaticRatingTexts(eng::SystemLanguage language,
                                                         std::string_view iso3);

// The rate-now dialog (RateItNow).
struct RateNowTexts {
    std::string_view textTop, textStar, text1, text2, text3, text4, text5, ok, rateIt;
};
std::optional<RateNowTexts> rateNowTexts(eng::SystemLanguage language);

// Which right-to-left layout the automatic prompt takes: Arabic by the system language,
// Persian by the code "per" or "fas".
enum class RightToLeft { None, Arabic, Persian };
RightToLeft rightToLeftFor(eng::SystemLanguage language, std::string_view iso3);

}  // namespace qv
