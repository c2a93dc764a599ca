// The age gate's question by device language and locale.
#include <gtest/gtest.h>

#include "consent/age_text.h"
#include "consent_fixture.h"
#include "support/param_names.h"

namespace qv::test {
namespace {

using L = eng::SystemLanguage;

TEST(AgeText, QuestionFollowsTheLanguageAndTheHindiLocaleWins) {
    struct Case {
        L language;
        const char* iso3;
        // An empty text is a result of its own: the language is known but its question is blank,
        // as for Basque.
        std::optional<std::string_view> question;
    };
    // Unknown falls back to English. The last two rows differ in language but share the locale
    // "hin", and both give Hindi, even though Latvian has a question of its own.
    for (const Case& c : {Case{L::English, "eng", "WHAT YEAR WERE YOU BORN IN?"},
                          Case{L::Unknown, "", "WHAT YEAR WERE YOU BORN IN?"},
                          Case{L::German, "deu", "IN WELCHEM JAHR BIST DU GEBOREN?"},
                          Case{L::Hebrew, "heb", "באיזו שנה נולדת?"},
                          Case{L::ChineseTraditional, "zho", "您是哪一年出生的？"},
                          Case{L::Latvian, "lav", "KURĀ GADĀ TU PIEDZIMI?"},
                          Case{L::Arabic, "ara", "في أي سنة وُلدت؟"}, Case{L::Basque, "eus", ""},
                          Case{L::English, "hin", "आपका जन्म किस वर्ष हुआ था?"},
                          Case{L::Latvian, "hin", "आपका जन्म किस वर्ष हुआ था?"}})
        EXPECT_EQ(AgeText::questionFor(c.language, c.iso3), c.question) << c.iso3;
}

// On the shipped gate: a cleared language shows the English question, not an empty label.
class GateQuestion : public ConsentScene,
                     public ::testing::WithParamInterface<std::pair<L, const char*>> {
protected:
    // Set in the constructor because SetUp() copies both into the platform profile before the
    // scene is launched.
    GateQuestion() {
        language = GetParam().first;
        locale = GetParam().second;
    }
};

TEST_P(GateQuestion, IsNeverEmpty) {
    launch();
    const eng::Text* label =
        at("Quorvel Age Verification/Age Panel/Question")->getComponent<eng::Text>();
    // The gate looks the question up by a three-letter code, so the device locale is converted
    // first; "hi_IN" on an English device is the case where the locale decides.
    const auto expected =
        AgeText::questionFor(GetParam().first, eng::iso3LanguageFromLocale(GetParam().second));
    // Must hold before the value is dereferenced on the next line.
    ASSERT_TRUE(expected);
    // A blank question is replaced by the English one on the label, while questionFor() itself
    // still returns it blank.
    EXPECT_EQ(label->text, expected->empty() ? AgeText::kEnglishQuestion : *expected);
}

INSTANTIATE_TEST_SUITE_P(Devices, GateQuestion,
                         ::testing::Values(std::pair{L::Icelandic, "is_IS"},
                                           std::pair{L::Japanese, "ja_JP"},
                                           std::pair{L::English, "hi_IN"}),
                         [](const auto& info) { return eng::test::testName(info.param.second); });

}  // namespace
}  // namespace qv::test
