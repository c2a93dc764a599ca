// Text module: font fallback per run, shaping of complex scripts, bidi, wrapping, colour tags
// and the atlas's dirty rectangle, against the fonts installed on this machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/rich_text.h"
#include "engine/gui/text/text_layout.h"
#include "engine/gui/text/text_shaper.h"
#include "support/param_names.h"

namespace eng {
namespace {

// Font file names in the form findFont takes. It returns an index, which the tests compare with
// the font of a run.
constexpr const char* kLatin = "NotoSans-Regular.ttf";
constexpr const char* kCjk = "DroidSansFallbackFull.ttf";

// Counts UTF-8 code points by leaving out continuation bytes, which have the form 10xxxxxx. For
// "é", bytes C3 A9, C3 masks to C0 and counts, while A9 masks to 80 and does not. The mask also
// drops the sign-extended bits where char is signed.
size_t codepointCount(std::string_view s) {
    return static_cast<size_t>(
        std::count_if(s.begin(), s.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

size_t glyphCount(const std::vector<GlyphRun>& runs) {
    size_t n = 0;
    for (const GlyphRun& r : runs) n += r.glyphs.size();
    return n;
}

// Adds up how far the pen moves over all runs, so a mark that takes no room of its own leaves the
// sum unchanged.
float totalAdvance(const std::vector<GlyphRun>& runs) {
    float a = 0;
    for (const GlyphRun& r : runs)
        for (const ShapedGlyph& g : r.glyphs) a += g.advanceX;
    return a;
}

// Members are built in the order they are declared, and shaper, atlas and layout take the ones
// above them, so fonts must stay first and atlas before layout. GoogleTest makes a new fixture for
// each test, so glyphs and cached layouts do not carry over from one test to the next.
class TextTest : public ::testing::Test {
protected:
    FontLibrary fonts;
    TextShaper shaper{fonts};
    GlyphAtlas atlas{fonts};
    TextLayout layout{fonts, atlas};
};

struct ConjunctCase {
    const char* text;
    const char* font;
};

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of its
// type. With it, a failure shows the text instead of the raw bytes of the struct.
void PrintTo(const ConjunctCase& c, std::ostream* os) {
    *os << c.text;
}

class TextConjuncts : public TextTest, public ::testing::WithParamInterface<ConjunctCase> {};

// Without substitution each code point would give one glyph. "हिन्दी" has 6 code points, so 5
// glyphs or fewer show that the shaper joined some of them.
TEST_P(TextConjuncts, ShapeIntoFewerGlyphsThanCodePoints) {
    const ConjunctCase& c = GetParam();
    const auto runs = shaper.shape(c.text, 32);
    // With no runs the loops below would check nothing, and zero glyphs would pass as fewer than
    // the code points.
    ASSERT_FALSE(runs.empty());
    for (const GlyphRun& r : runs) EXPECT_EQ(r.run.font, fonts.findFont(c.font)) << c.text;
    EXPECT_LT(glyphCount(runs), codepointCount(c.text)) << c.text;
    // Glyph 0 is the font's "missing" box. A low glyph count alone would not rule it out.
    for (const GlyphRun& r : runs)
        for (const ShapedGlyph& g : r.glyphs)
            EXPECT_NE(g.glyph, 0u) << "missing glyph in " << c.text;
}

INSTANTIATE_TEST_SUITE_P(Text, TextConjuncts,
                         ::testing::Values(ConjunctCase{"क्षत्रिय", "NotoSansDevanagari-Regular.ttf"},
                                           ConjunctCase{"हिन्दी", "NotoSansDevanagari-Regular.ttf"},
                                           ConjunctCase{"स्वीकृत", "NotoSansDevanagari-Regular.ttf"}),
                         [](const auto& info) {
                             // The three cases share one font and GoogleTest wants unique names,
                             // so the index goes into the name.
                             return eng::test::numberedTestName(info.param.font, info.index);
                         });

TEST_F(TextTest, ThaiToneMarkHasNoAdvanceOfItsOwn) {
    const auto base = shaper.shape("ก", 32);
    const auto marked = shaper.shape("ก้", 32);
    // The lines below index marked[0], so a different number of runs must end the test here.
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].run.font, fonts.findFont("NotoSansThai-Regular.ttf"));
    ASSERT_EQ(marked[0].glyphs.size(), 2u);
    EXPECT_GT(totalAdvance(base), 0.f);
    EXPECT_FLOAT_EQ(totalAdvance(marked), totalAdvance(base));
    // Equal totals alone could also come from a width shared between the two glyphs. Exactly one
    // zero advance shows that the consonant keeps its full width and the mark adds none.
    EXPECT_EQ(std::count_if(marked[0].glyphs.begin(), marked[0].glyphs.end(),
                            [](const ShapedGlyph& g) { return g.advanceX == 0; }),
              1);
}

struct RtlCase {
    const char* text;
    const char* font;
};

void PrintTo(const RtlCase& c, std::ostream* os) {
    *os << c.text;
}

class TextRightToLeft : public TextTest, public ::testing::WithParamInterface<RtlCase> {};

TEST_P(TextRightToLeft, FirstLogicalCharacterIsRightmost) {
    const RtlCase& c = GetParam();
    const auto runs = fonts.splitRuns(c.text);
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].direction, TextDirection::RightToLeft);
    EXPECT_EQ(runs[0].font, fonts.findFont(c.font));

    TextLayoutParams p;
    p.pixelSize = 32;
    const auto out = layout.layout(c.text, p);
    ASSERT_GE(out->quads.size(), 2u);
    // Looks for the quad by its source byte, so the test does not depend on the order in which the
    // layout stores quads.
    const auto first = std::find_if(out->quads.begin(), out->quads.end(),
                                    [](const GlyphQuad& q) { return q.source == 0; });
    ASSERT_NE(first, out->quads.end());
    for (const GlyphQuad& q : out->quads) {
        // Skips every quad that comes from byte 0, not just the one found, since a glyph of the
        // same character need not lie left of it.
        if (q.source == 0) continue;
        EXPECT_LT(q.x, first->x) << "byte " << q.source << " of " << c.text;
    }
}

INSTANTIATE_TEST_SUITE_P(Text, TextRightToLeft,
                         ::testing::Values(RtlCase{"שלום", "NotoSansHebrew-Regular.ttf"},
                                           RtlCase{"مرحبا", "NotoSansArabic-Regular.ttf"}),
                         [](const auto& info) { return eng::test::testName(info.param.font); });

TEST_F(TextTest, LatinWordInsideHebrewKeepsItsOwnOrder) {
    // "שלום abc עולם": the Latin word reads left to right between the two Hebrew words,
    // the first Hebrew word on the right.
    TextLayoutParams p;
    p.pixelSize = 32;
    const std::string text = "שלום abc עולם";
    const auto out = layout.layout(text, p);
    // Gives the x of the first quad made from this byte. ASSERT macros need a function returning
    // void, so a missing quad is recorded with ADD_FAILURE and 0 is returned to let the test go
    // on.
    const auto at = [&](size_t byte) {
        for (const GlyphQuad& q : out->quads)
            if (q.source == byte) return q.x;
        ADD_FAILURE() << "no quad for byte " << byte;
        return 0.f;
    };
    // Offsets are in bytes. Four Hebrew letters of 2 bytes and a space put 'a' at 9, with 'b' and
    // 'c' at 10 and 11.
    const size_t a = text.find('a');
    EXPECT_LT(at(a), at(a + 1));
    EXPECT_LT(at(a + 1), at(a + 2));
    EXPECT_GT(at(0), at(a + 2));           // first Hebrew word right of "abc"
    // This is the first letter of the second word and so its rightmost one. If it lies left of
    // 'a', the rest of that word does too.
    EXPECT_LT(at(text.find("ע")), at(a));  // second one left of it
}

// A case that names no font expects kCjk; the Korean one names its own.
struct CjkCase {
    const char* text;
    const char* font = kCjk;
};

void PrintTo(const CjkCase& c, std::ostream* os) {
    *os << c.text;
}

class TextCjkFallback : public TextTest, public ::testing::WithParamInterface<CjkCase> {};

TEST_P(TextCjkFallback, UsesTheCjkFontNotTheLatinOne) {
    const int cjk = fonts.findFont(GetParam().font);
    // Stops with a clear message when the font is not on this machine. The next check makes sure
    // the two names lead to different fonts, as otherwise the comparison of runs would prove
    // nothing.
    ASSERT_GE(cjk, 0) << GetParam().font << " not installed";
    ASSERT_NE(cjk, fonts.findFont(kLatin));
    const auto runs = shaper.shape(GetParam().text, 24);
    ASSERT_FALSE(runs.empty());
    for (const GlyphRun& r : runs) {
        EXPECT_EQ(r.run.font, cjk);
        for (const ShapedGlyph& g : r.glyphs) EXPECT_NE(g.glyph, 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Text, TextCjkFallback,
                         ::testing::Values(CjkCase{"你好"}, CjkCase{"我接受"},
                                           CjkCase{"承諾します"},
                                           CjkCase{"동의함", "NanumGothic.ttf"}),
                         [](const auto& info) {
                             return eng::test::numberedTestName(info.param.font, info.index);
                         });

TEST_F(TextTest, MixedScriptsSplitIntoRunsWithTheirFonts) {
    const std::string text = "Hello мир 你好";
    const auto runs = fonts.splitRuns(text);
    ASSERT_GE(runs.size(), 3u);
    // The runs must tile the text: start at 0, end at its size, and each begin where the last one
    // ended. runAt counts on this, as it expects a run for every byte it is asked about.
    EXPECT_EQ(runs.front().begin, 0u);
    EXPECT_EQ(runs.back().end, text.size());
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i].begin, runs[i - 1].end);
    const auto runAt = [&](size_t byte) {
        return *std::find_if(runs.begin(), runs.end(),
                             [&](const TextRun& r) { return r.begin <= byte && byte < r.end; });
    };
    EXPECT_EQ(runAt(0).font, fonts.findFont(kLatin));
    EXPECT_EQ(runAt(text.find("мир")).font, fonts.findFont(kLatin));
    // Both words use the same font, so the split between them must come from the script and not
    // from a change of font.
    EXPECT_NE(runAt(0).script, runAt(text.find("мир")).script);
    EXPECT_EQ(runAt(text.find("你")).font, fonts.findFont(kCjk));
    for (const TextRun& r : runs) EXPECT_EQ(r.direction, TextDirection::LeftToRight);
}

TEST_F(TextTest, WordWrapBreaksAtSpacesWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    TextLayoutParams p;
    p.pixelSize = 20;
    // Measured before boxWidth is set, so this is the width of the whole text on one line. Taking
    // a third of it forces several lines whatever the font's metrics are.
    const float full = layout.layout(text, p)->width;
    p.boxWidth = full / 3;
    const auto out = layout.layout(text, p);
    ASSERT_GE(out->lines.size(), 3u);
    for (const TextLine& line : out->lines) {
        EXPECT_LE(line.width, p.boxWidth);
        // The space at a break belongs to neither line. If the first line were "the quick", it
        // would end at 9 and the next would begin at 10.
        EXPECT_TRUE(line.begin == 0 || text[line.begin - 1] == ' ') << "line at " << line.begin;
        EXPECT_NE(text[line.begin], ' ');
        EXPECT_TRUE(line.end == text.size() || text[line.end] == ' ') << "line to " << line.end;
    }
    for (size_t i = 1; i < out->lines.size(); ++i) EXPECT_GT(out->lines[i].y, out->lines[i - 1].y);
    // Each line is as full as it can be: with the next line's first word it would not fit.
    TextLayoutParams unwrapped = p;
    unwrapped.wordWrap = false;
    for (size_t i = 0; i + 1 < out->lines.size(); ++i) {
        // When the next line starts with the last word, find returns npos. The count passed to
        // substr is then larger than what is left, and substr stops at the end of the text.
        const size_t wordEnd = text.find(' ', out->lines[i + 1].begin);
        const std::string longer = text.substr(out->lines[i].begin, wordEnd - out->lines[i].begin);
        EXPECT_GT(layout.layout(longer, unwrapped)->width, p.boxWidth) << longer;
    }
    // unwrapped still carries the narrow boxWidth, so this also shows that the box breaks no line
    // while wordWrap is off.
    EXPECT_EQ(layout.layout(text, unwrapped)->lines.size(), 1u);
}

// There is no space to break at, so the only way to stay within 40 pixels is to break inside the
// word.
TEST_F(TextTest, OverlongWordIsCutInsteadOfOverflowing) {
    TextLayoutParams p;
    p.pixelSize = 20;
    p.boxWidth = 40;
    const auto out = layout.layout("abcdefghijklmnop", p);
    EXPECT_GT(out->lines.size(), 1u);
    for (const TextLine& line : out->lines) EXPECT_LE(line.width, p.boxWidth);
}

struct CjkWrapCase {
    const char* text;
    float boxEms;  // box width in em; Han and full-width punctuation are 1 em wide
    std::vector<std::string> lines;
};

void PrintTo(const CjkWrapCase& c, std::ostream* os) {
    *os << c.text;
}

class TextCjkWrap : public TextTest, public ::testing::WithParamInterface<CjkWrapCase> {};

TEST_P(TextCjkWrap, BreaksBetweenCharactersButNotInsideLatinWordsOrBeforeClosingMarks) {
    const CjkWrapCase& c = GetParam();
    TextLayoutParams p;
    p.pixelSize = 20;
    // At 20 pixels per em, 4.5 em is 90 pixels: four Han characters take 80 and a fifth would need
    // 100. The extra half em keeps the limit away from an exact fit.
    p.boxWidth = c.boxEms * 20;
    const std::string text = c.text;
    const auto out = layout.layout(text, p);
    std::vector<std::string> lines;
    for (const TextLine& line : out->lines)
        lines.push_back(text.substr(line.begin, line.end - line.begin));
    // Comparing the whole list also catches a lost or repeated character, not just a break in the
    // wrong place.
    EXPECT_EQ(lines, c.lines);
}

// In the second case three Han characters leave 30 of 90 pixels, too few for "okay", which moves
// down whole. In the third the box is 70 pixels: "我接受" takes 60 and the full stop would make 80.
// As the stop may not begin a line, "受" goes down with it.
INSTANTIATE_TEST_SUITE_P(
    Text, TextCjkWrap,
    ::testing::Values(CjkWrapCase{"我接受我接受我接受", 4.5f, {"我接受我", "接受我接", "受"}},
                      CjkWrapCase{"我接受okay我接受", 4.5f, {"我接受", "okay我接", "受"}},
                      CjkWrapCase{"我接受。我接受。", 3.5f, {"我接", "受。我", "接受。"}}),
    [](const auto& info) {
        return "Lines" + std::to_string(info.param.lines.size()) + "Case" +
               std::to_string(info.index);
    });

struct ColorCase {
    const char* markup;
    const char* plain;
    std::vector<Color> colors;  // one per plain character
};

void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.markup;
}

class TextColorTags : public TextTest, public ::testing::WithParamInterface<ColorCase> {};

const Color W = Color::white();
const Color R = Color::rgba8(255, 0, 0);
const Color Y = Color::rgba8(255, 255, 0);
// The alpha of 0x80 matches the last two digits of #00ff0080 in the nested case, so an eight-digit
// colour must keep its alpha.
const Color G = Color::rgba8(0, 255, 0, 0x80);

TEST_P(TextColorTags, SetPerGlyphColoursAndAreNotDrawn) {
    const ColorCase& c = GetParam();
    EXPECT_EQ(parseRichText(c.markup).plain, c.plain);

    TextLayoutParams p;
    p.pixelSize = 24;
    const auto out = layout.layout(c.markup, p);
    const auto plain = layout.layout(c.plain, p);
    // The loop indexes all three lists with one counter, so their sizes must agree first. This
    // needs one quad per character, so new cases should use text without spaces or ligatures.
    ASSERT_EQ(out->quads.size(), plain->quads.size());
    ASSERT_EQ(out->quads.size(), c.colors.size());
    for (size_t i = 0; i < out->quads.size(); ++i) {
        EXPECT_EQ(out->quads[i].color, c.colors[i]) << "glyph " << i << " of " << c.markup;
        // Position and atlas rectangle must equal those of the untagged text, so a tag may neither
        // shift a glyph nor change its shape. The rectangles can be compared because both layouts
        // draw from the same atlas.
        EXPECT_EQ(out->quads[i].x, plain->quads[i].x);
        EXPECT_EQ(out->quads[i].atlas, plain->quads[i].atlas);
    }
}

// After the inner </color> the outer red comes back, as the 'c' of the third case shows. Bold and
// italic tags vanish without effect. An unknown tag, a malformed colour and a closing tag with no
// opening one stay as text, so their characters count: "<color=#zz0>a</color>" is 12 + 1 + 8 = 21.
INSTANTIATE_TEST_SUITE_P(
    Text, TextColorTags,
    ::testing::Values(
        ColorCase{"a<color=#ffff00ff>bc</color>d", "abcd", {W, Y, Y, W}},
        ColorCase{"<color=#f00>ab</color>", "ab", {R, R}},
        ColorCase{"<color=#f00>a<color=#00ff0080>b</color>c</color>d", "abcd", {R, G, R, W}},
        ColorCase{"<b>a</b><i>b</i>", "ab", {W, W}},
        ColorCase{"<size=9>a", "<size=9>a", {W, W, W, W, W, W, W, W, W}},
        ColorCase{"<color=#zz0>a</color>", "<color=#zz0>a</color>", std::vector<Color>(21, W)},
        ColorCase{"a</color>", "a</color>", std::vector<Color>(9, W)}),
    [](const auto& info) { return eng::test::numberedTestName(info.param.plain, info.index); });

TEST_F(TextTest, ColourTagsDoNotBreakShapingAcrossThem) {
    // A colour change inside a Devanagari word must not split its conjunct.
    const auto tagged = layout.layout("क्<color=#f00>ष</color>", {});
    // The tag sits between the second and third code points of the conjunct. If each colour were
    // shaped on its own, the two halves could not join and the tagged text would have more quads.
    const auto plain = layout.layout("क्ष", {});
    EXPECT_EQ(tagged->quads.size(), plain->quads.size());
}

struct AnchorCase {
    TextAnchor anchor;
    float fx, fy;  // where the text sits in the slack: 0 start, 0.5 middle, 1 end
};

void PrintTo(const AnchorCase& c, std::ostream* os) {
    *os << static_cast<int>(c.anchor);
}

class TextAnchors : public TextTest, public ::testing::WithParamInterface<AnchorCase> {};

TEST_P(TextAnchors, PlaceTheTextInTheBox) {
    const AnchorCase& c = GetParam();
    TextLayoutParams p;
    p.pixelSize = 20;
    p.boxWidth = 400;
    p.boxHeight = 200;
    p.anchor = c.anchor;
    const auto out = layout.layout("Hi there", p);
    ASSERT_EQ(out->lines.size(), 1u);
    const TextLine& line = out->lines[0];
    EXPECT_NEAR(line.x, (400 - line.width) * c.fx, 1.0f);
    EXPECT_NEAR(line.y, (200 - out->height) * c.fy, 1.0f);
    for (const GlyphQuad& q : out->quads) {
        // Glyph ink may reach a little past its advance, hence 2 pixels of play sideways.
        // Vertically it must stay inside the line.
        EXPECT_GE(q.x, line.x - 2);
        EXPECT_LE(q.x + q.w, line.x + line.width + 2);
        EXPECT_GE(q.y, line.y);
        EXPECT_LE(q.y + q.h, line.y + line.height);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Text, TextAnchors,
    ::testing::Values(
        AnchorCase{TextAnchor::UpperLeft, 0, 0}, AnchorCase{TextAnchor::UpperCenter, 0.5f, 0},
        AnchorCase{TextAnchor::UpperRight, 1, 0}, AnchorCase{TextAnchor::MiddleLeft, 0, 0.5f},
        AnchorCase{TextAnchor::MiddleCenter, 0.5f, 0.5f},
        AnchorCase{TextAnchor::MiddleRight, 1, 0.5f}, AnchorCase{TextAnchor::LowerLeft, 0, 1},
        AnchorCase{TextAnchor::LowerCenter, 0.5f, 1}, AnchorCase{TextAnchor::LowerRight, 1, 1}),
    [](const auto& info) {
        // Looks the name up by the enum's value, so the name table must be in the order of the
        // values. Each anchor occurs once, so no index is needed.
        return std::string(EnumNames<TextAnchor>::names[static_cast<size_t>(info.param.anchor)]);
    });

TEST_F(TextTest, LineSpacingScalesTheDistanceBetweenLines) {
    TextLayoutParams p;
    p.pixelSize = 20;
    const auto single = layout.layout("a\nb", p);
    p.lineSpacing = 2;
    const auto twice = layout.layout("a\nb", p);
    ASSERT_EQ(single->lines.size(), 2u);
    ASSERT_EQ(twice->lines.size(), 2u);
    EXPECT_NEAR(twice->lines[1].y - twice->lines[0].y,
                2 * (single->lines[1].y - single->lines[0].y), 1.0f);
    // The spacing applies to the height of every line, the last included. With lines of 27 pixels
    // the height goes from 54 to 108; stretching only the gap between them would give 81.
    EXPECT_NEAR(twice->height, 2 * single->height, 1.0f);
}

TEST_F(TextTest, AtlasDirtyRectCoversNewGlyphsAndIsEmptyWhenNothingIsNew) {
    TextLayoutParams p;
    p.pixelSize = 28;
    const uint64_t before = atlas.version();
    const auto out = layout.layout("Hello мир 你好 שלום", p);
    ASSERT_FALSE(out->quads.empty());
    EXPECT_GT(atlas.version(), before);
    for (const GlyphQuad& q : out->quads) {
        // The atlas is new in this test, so every glyph here has just been added and must lie in
        // the dirty rectangle of its page.
        EXPECT_TRUE(atlas.dirtyRect(q.page).contains(q.atlas));
        // Takes the largest value in the top row of the glyph's rectangle, found at y * pageSize +
        // x. That row must hold some ink. A quad without width would have no pixel to look at, so
        // spaces must not produce quads.
        EXPECT_GT(*std::max_element(
                      atlas.pixels(q.page) + q.atlas.y * atlas.pageSize() + q.atlas.x,
                      atlas.pixels(q.page) + q.atlas.y * atlas.pageSize() + q.atlas.x + q.atlas.w),
                  0)
            << "glyph row is blank";
    }
    atlas.markUploaded();
    // Read after markUploaded, so that the later comparison sees only changes made by the second
    // layout.
    const uint64_t uploaded = atlas.version();

    // The same text again, through a fresh layout that must go back to the atlas.
    TextLayout again(fonts, atlas);
    const auto second = again.layout("Hello мир 你好 שלום", p);
    ASSERT_EQ(second->quads.size(), out->quads.size());
    for (int page = 0; page < atlas.pageCount(); ++page) EXPECT_TRUE(atlas.dirtyRect(page).empty());
    EXPECT_EQ(atlas.version(), uploaded);
    // The first layout object still has its result for this text and these parameters, and must
    // hand back the same one instead of building an equal copy.
    EXPECT_EQ(layout.layout("Hello мир 你好 שלום", p), out) << "cached layout not reused";
}

TEST_F(TextTest, FullAtlasPageStartsAnotherWithoutOverlaps) {
    GlyphAtlas small(fonts, 64);
    std::vector<AtlasGlyph> placed;
    const int latin = fonts.findFont(kLatin);
    // These are glyph ids, not characters. Ninety of them at 24 pixels are meant to be more than
    // one page of 64 x 64 can hold.
    for (uint32_t id = 30; id < 120; ++id) {
        const AtlasGlyph& g = small.glyph(latin, id, 24);
        // Blank glyphs take no space in the atlas and are left out. The vector keeps copies, so
        // later calls to glyph() cannot alter what is compared below.
        if (!g.rect.empty()) placed.push_back(g);
    }
    EXPECT_GT(small.pageCount(), 1);
    for (size_t i = 0; i < placed.size(); ++i) {
        const AtlasRect& a = placed[i].rect;
        EXPECT_LE(a.x + a.w, 64);
        EXPECT_LE(a.y + a.h, 64);
        for (size_t j = i + 1; j < placed.size(); ++j) {
            // Glyphs on different pages may have the same coordinates without overlapping.
            if (placed[i].page != placed[j].page) continue;
            const AtlasRect& b = placed[j].rect;
            // Two rectangles are apart when one ends at or before the start of the other on either
            // axis. Touching is allowed: one at x 0 with width 10 and one at x 10 share no pixel.
            const bool apart =
                a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "glyphs " << i << " and " << j << " overlap";
        }
    }
}

TEST_F(TextTest, MissingFontFileIsLoggedAndDrawsNothing) {
    // Must come before the library is built, so that the message found at the end was logged by
    // this test and not by an earlier one.
    log::clearCaptured();
    FontLibrary none({{"/nonexistent/NoSuchFont.ttf"}});
    GlyphAtlas noneAtlas(none);
    TextLayout noneLayout(none, noneAtlas);
    // With no usable font the layout must still return a result, one without quads, rather than
    // fail.
    const auto out = noneLayout.layout("Hello", {});
    EXPECT_TRUE(out->quads.empty());
    EXPECT_TRUE(log::contains("cannot open font /nonexistent/NoSuchFont.ttf"));
}

}  // namespace
}  // namespace eng
