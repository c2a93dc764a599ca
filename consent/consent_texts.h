#pragma once
// The texts of the consent dialog, of the withdrawal panel and of the control that opens the
// consent settings, in every language that has them, with "{name}" where the company name goes.
// The privacy paragraph wraps the words that name the privacy policy in "<color=#ffff00ff>" ...
// "</color>" in every language. English first, Hindi last; a language without a row keeps the
// scene's texts.
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/text_table.h"

namespace qv {

enum class ConsentText {
    // The consent dialog.
    Statement,
    Accept,
    Accepted,
    Confirm,
    Policy,
    // The withdrawal panel.
    WithdrawTitle,
    WithdrawQuestion,
    Yes,
    No,
    PrivacyEntry,
    // The control that opens the consent settings.
    Settings,
    Count
};

const eng::TextTable<ConsentText>& consentTexts();
// Every row but Hindi's, in the order of the translation test aid.
std::span<const eng::TextRow<ConsentText>> consentLanguages();

// The translation test aid: moves `rotation` on to the next language with texts, then Hindi,
// then round again, and sets the language fields that pick the texts (logged).
void rotateConsentLanguage(int& rotation, std::string& languageISO, eng::SystemLanguage& language);

// `text` with every "{name}" replaced by `name`.
std::string withCompanyName(std::string_view text, std::string_view name);

}  // namespace qv
