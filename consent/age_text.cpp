/*
 * Picks the age question for the player's language and writes it into a label. At start the
 * device's locale code and language are gathered, then one shared step looks up the question and
 * updates the label. The test rotation changes the same two fields and runs that step again, so
 * both ways follow the same fallback rules. The locale code is checked before the language, which
 * is why the rotation has to reset it when it leaves Hindi.
 */
#include "consent/age_text.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/platform/device.h"

namespace qv {

namespace {

using L = eng::SystemLanguage;

// The order matters to setLanguage, which indexes the first 35 entries directly: English at 0,
// Unknown at 1, Vietnamese at 34. A language inserted among them shifts the rotation and needs
// kRotationLength changed; entries after Vietnamese are found by look-up only.
constexpr std::pair<L, std::string_view> kQuestions[] = {
    {L::English, "WHAT YEAR WERE YOU BORN IN?"},
    {L::Unknown, "WHAT YEAR WERE YOU BORN IN?"},
    {L::Afrikaans, "IN WATTER JAAR IS JY GEBORE?"},
    {L::Belarusian, "У ЯКІМ ГОДЗЕ ТЫ НАРАДЗІЎСЯ(ЛАСЯ)"},
    {L::Bulgarian, "ПРЕЗ КОЯ ГОДИНА СТЕ РОДЕН(А)?"},
    {L::Chinese, "您是哪一年出生的？"},
    {L::ChineseSimplified, "您是哪一年出生的？"},
    {L::ChineseTraditional, "您是哪一年出生的？"},
    {L::Czech, "VE KTERÉM ROCE JSTE SE NARODILI?"},
    {L::Danish, "HVILKET ÅR BLEV DU FØDT I?"},
    {L::Dutch, "IN WELK JAAR BENT U GEBOREN?"},
    {L::Estonian, "MIS AASTAL SA OLED SÜNDINUD?"},
    {L::Finnish, "Minä vuonna olet syntynyt?"},
    {L::French, "En quelle année es-tu né?"},
    {L::German, "IN WELCHEM JAHR BIST DU GEBOREN?"},
    {L::Greek, "ΠΟΙΑ ΧΡΟΝΙΑ ΕΧΕΤΕ ΓΕΝΝΗΘΕΙ;"},
    {L::Hebrew, "באיזו שנה נולדת?"},
    {L::Hungarian, "MELYIK ÉVBEN SZÜLETETT?"},
    {L::Indonesian, "TAHUN BERAPA ANDA LAHIR?"},
    {L::Italian, "IN QUALE ANNO SEI NATO?"},
    {L::Japanese, "出生年をお答えください。"},
    {L::Korean, "생년월일은 무엇입니까?"},
    {L::Lithuanian, "KELINTAIS METAIS GIMĖTE?"},
    {L::Norwegian, "I HVILKET ÅR BLE DU FØDT?"},
    {L::Polish, "W KTÓRYM ROKU SIĘ URODZIŁEŚ?"},
    {L::Portuguese, "EM QUE ANO NASCESTE?"},
    {L::Romanian, "ÎN CE AN TE-AI NĂSCUT?"},
    {L::Russian, "В КАКОМ ГОДУ ТЫ РОДИЛСЯ(АСЬ)?"},
    {L::Slovak, "V KTOROM ROKU STE SA NARODILI?"},
    {L::Spanish, "¿EN QUÉ AÑO NACIÓ?"},
    {L::Swedish, "Vilket år är du född?"},
    {L::Thai, "คุณเกิดปีใด?"},
    {L::Turkish, "HANGİ YIL DOĞDUNUZ?"},
    {L::Ukrainian, "РІК ВАШОГО НАРОДЖЕННЯ?"},
    {L::Vietnamese, "BẠN SINH NĂM NÀO?"},
    // Out of the gate's rotation, asked in the device's language as the app's other texts are.
    {L::Arabic, "في أي سنة وُلدت؟"},
    {L::Catalan, "EN QUIN ANY VAS NÉIXER?"},
    {L::Latvian, "KURĀ GADĀ TU PIEDZIMI?"},
    {L::Slovenian, "LETO ROJSTVA?"},
    // Cleared, as the app has no other texts in them: the English question stands in.
    {L::Basque, ""},
    {L::Faroese, ""},
    {L::Icelandic, ""},
    {L::SerboCroatian, ""},
};

// Kept out of the table because Hindi is chosen by its locale code and not by a SystemLanguage
// value.
constexpr std::string_view kHindiQuestion = "आपका जन्म किस वर्ष हुआ था?";
constexpr std::string_view kHindi = "hin";

// The rotation of setLanguage: the languages with a question (the table's first 35 entries
// less "no language reported"), then the Hindi locale.
constexpr int kRotationLength = 34 + 1;

}  // namespace

ENG_REGISTER(AgeText) {
    b.field("languageISO", &AgeText::languageISO)
        .field("mylanguage", &AgeText::mylanguage)
        .field("debugOn", &AgeText::debugOn)
        .field("label", &AgeText::label)
        .message("setLanguage", &AgeText::setLanguage);
}

// An empty string and no value mean different things to apply: the first clears the label so that
// English replaces it, the second leaves the scene's text alone.
std::optional<std::string_view> AgeText::questionFor(eng::SystemLanguage language,
                                                     std::string_view iso3) {
    if (iso3 == kHindi) return kHindiQuestion;
    for (const auto& [l, question] : kQuestions)
        if (l == language) return question;
    return std::nullopt;
}

void AgeText::start() {
    const std::string iso3 = eng::Device::iso3Language();
    // An empty code from the device keeps the value the field already has, "eng" by default.
    if (!iso3.empty()) languageISO = iso3;
    if (debugOn) eng::log::info("AgeText: My Language " + languageISO);
    // A language already set on the component wins over the device's. If the device reports
    // Unknown as well, the table still answers with the English question.
    if (mylanguage == eng::SystemLanguage::Unknown) mylanguage = eng::Device::systemLanguage();
    apply();
}

void AgeText::apply() {
    eng::Text* text = label ? label.get() : getComponent<eng::Text>();
    if (!text) return;
    if (const std::optional<std::string_view> question = questionFor(mylanguage, languageISO))
        text->text = std::string(*question);
    // Has to follow the look-up, as it catches both a question cleared in the table and a scene
    // label that was empty from the start.
    if (text->text.empty()) text->text = std::string(kEnglishQuestion);
}

void AgeText::setLanguage() {
    // rotation_ starts at -1, so the first call gives 0, English. Step 1 reads table index 2, step
    // 33 reads index 34, step 34 is Hindi, and the next call returns to 0.
    rotation_ = (rotation_ + 1) % kRotationLength;
    if (rotation_ == kRotationLength - 1) {
        // mylanguage keeps its last value here; the label still turns Hindi because questionFor
        // tests the code first.
        languageISO = std::string(kHindi);
    } else {
        // Without this reset the "hin" left by the Hindi step would go on overriding each language
        // that follows.
        languageISO = "eng";
        // Skips the second English entry ("no language reported").
        mylanguage =
            kQuestions[static_cast<size_t>(rotation_ < 1 ? rotation_ : rotation_ + 1)].first;
    }
    if (debugOn)
        eng::log::info("AgeText: Language " + std::string(eng::systemLanguageName(mylanguage)));
    apply();
}

}  // namespace qv
