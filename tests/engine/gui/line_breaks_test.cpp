// Line breaking by the Unicode rules: sample sentences with their break positions written out by
// hand (the pieces between breaks), and the Thai consent text laid out at many widths without a
// break inside one of its words.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "consent/consent_texts.h"
#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/line_breaks.h"
#include "engine/gui/text/rich_text.h"
#include "engine/gui/text/text_layout.h"

namespace eng {
namespace {

struct BreakCase {
    const char* script;
    std::vector<std::string> pieces;  // the text cut at every place a line may start
};

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.script;
}

class LineBreaks : public ::testing::TestWithParam<BreakCase> {};

TEST_P(LineBreaks, FallBetweenTheWordsWrittenOutByHand) {
    std::string text;
    std::vector<uint32_t> expected;
    for (const std::string& piece : GetParam().pieces) {
        if (!text.empty()) expected.push_back(static_cast<uint32_t>(text.size()));
        text += piece;
    }
    EXPECT_EQ(lineBreaks(text), expected) << text;
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, LineBreaks,
    ::testing::Values(
        // "The toy is in the egg."
        BreakCase{"Latin", {"The ", "toy ", "is ", "in ", "the ", "egg."}},
        // "I like eating eggs": I / like / eat / egg.
        BreakCase{"Thai", {"ฉัน", "ชอบ", "กิน", "ไข่"}},
        // "Hello, I like eggs": hello / I / like / egg.
        BreakCase{"Lao", {"ສະບາຍດີ ", "ຂ້ອຍ", "ມັກ", "ໄຂ່"}},
        // "I love you": I / love / you.
        BreakCase{"Khmer", {"ខ្ញុំ", "ស្រឡាញ់", "អ្នក"}},
        // "I have a meal": I / have-a-meal (rice-eat, one compound word) / (ending).
        BreakCase{"Burmese", {"ကျွန်တော်", "ထမင်းစား", "တယ်"}},
        // "Let's open the egg." Between any two characters, never before the full stop or a small
        // kana.
        BreakCase{"Japanese", {"卵", "を", "開", "け", "よ", "う。"}},
        BreakCase{"Mixed", {"Tap ", "the ", "egg: ", "ไข่", "ใบ", "นี้"}}),
    [](const auto& info) { return std::string(info.param.script); });

TEST(LineBreaksInput, EmptyAndMalformedTextGiveNoFalseOffsets) {
    EXPECT_TRUE(lineBreaks("").empty());
    EXPECT_TRUE(lineBreaks("egg").empty());
    // A stray continuation byte reads as one character; the break after the space still points
    // at the byte that starts the next word.
    const std::string text = "a\x80 b";
    EXPECT_EQ(lineBreaks(text), (std::vector<uint32_t>{3}));
}

// The shipped Thai consent statement, laid out from wide to narrow: every line ends where the
// Unicode rules allow one to, and the words a parent reads stay whole.
TEST(LineBreaksConsent, TheThaiConsentTextBreaksOnlyBetweenWords) {
    FontLibrary fonts;
    GlyphAtlas atlas{fonts};
    TextLayout layout{fonts, atlas};
    const TextRow<qv::ConsentText>* thai = qv::consentTexts().find(SystemLanguage::Thai, "tha");
    ASSERT_NE(thai, nullptr);
    const std::string plain =
        parseRichText(qv::withCompanyName(std::string((*thai)[qv::ConsentText::Statement]) + " " +
                                              std::string((*thai)[qv::ConsentText::Policy]),
                                          "Quorvel"))
            .plain;
    const std::vector<std::string> words = {"เครือข่าย", "โฆษณา",  "อุปกรณ์",
                                            "ข้าพเจ้า",  "นโยบาย", "บริษัท"};
    for (float width : {900.f, 640.f, 480.f, 360.f, 300.f, 240.f}) {
        SCOPED_TRACE("box " + std::to_string(static_cast<int>(width)) + " px");
        TextLayoutParams p;
        p.pixelSize = 28;
        p.boxWidth = width;
        const auto out = layout.layout(plain, p);
        ASSERT_GT(out->lines.size(), 1u);
        for (size_t i = 0; i + 1 < out->lines.size(); ++i) {
            const uint32_t end = out->lines[i + 1].begin;
            for (const std::string& word : words)
                for (size_t at = plain.find(word); at != std::string::npos;
                     at = plain.find(word, at + 1))
                    EXPECT_FALSE(end > at && end < at + word.size())
                        << "a line starts inside " << word << ": "
                        << plain.substr(out->lines[i + 1].begin, 30);
        }
    }
}

}  // namespace
}  // namespace eng
