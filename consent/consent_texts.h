#pragma once
// The texts of the consent dialog and of the withdrawal panel in every language that has
// them, with "{name}" where the company name goes. The privacy paragraph wraps the words that
// name the privacy policy in "<color=#ffff00ff>" ... "</color>" in every language. The Hindi
// locale ("hin") has texts of its own that win over the device language.
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/device_profile.h"

namespace qv {

struct ConsentTexts {
    eng::SystemLanguage language;
    std::string_view statement, accept, accepted, confirm, policy;
};

struct WithdrawTexts {
    eng::SystemLanguage language;
    std::string_view title, question, yes, no, privacyEntry;
};

inline constexpr std::string_view kHindiLocale = "hin";

// Null for a language without texts; `iso3` "hin" gives the Hindi texts.
const ConsentTexts* consentTextsFor(eng::SystemLanguage language, std::string_view iso3);
const WithdrawTexts* withdrawTextsFor(eng::SystemLanguage language, std::string_view iso3);
// The label of the control that opens the consent settings, in the same languages; null for a
// language without texts.
const std::string_view* settingsLabelFor(eng::SystemLanguage language, std::string_view iso3);
// Every language with texts, in the order of the translation test aid (Hindi not included).
std::span<const ConsentTexts> consentLanguages();

// The translation test aid: moves `rotation` on to the next language with texts, then Hindi,
// then round again, and sets the language fields that pick the texts (logged).
void rotateConsentLanguage(int& rotation, std::string& languageISO, eng::SystemLanguage& language);

// `text` with every "{name}" replaced by `name`.
std::string withCompanyName(std::string_view text, std::string_view name);

}  // namespace qv
