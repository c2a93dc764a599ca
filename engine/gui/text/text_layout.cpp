/*
 * Turns a string, optionally with colour markup, into positioned glyph quads and line records.
 * Text is first parsed, split at newlines and shaped without regard to width; a second stage
 * wraps, orders, colours and aligns the shaped runs for one set of parameters. Each stage has its
 * own cache, so a new box size or base colour repeats only the second. Results are shared and
 * immutable, and a caller's pointer keeps its result alive after the cache drops it. The caches
 * and the reused look-up key are unsynchronised state, so calls must not overlap.
 */
#include "engine/gui/text/text_layout.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/gui/text/line_breaks.h"
#include "engine/gui/text/lru_cache.h"
#include "engine/gui/text/rich_text.h"

namespace eng {
namespace {

// Both sizes count cached texts, not bytes, so long strings make the caches larger.
constexpr size_t kShapedCacheSize = 128;
constexpr size_t kLayoutCacheSize = 256;

// Testing single bytes is enough in UTF-8, as bytes of multi-byte characters never equal these
// two. Other Unicode spaces are not trimmed at line ends.
bool isSpace(char c) {
    return c == ' ' || c == '\t';
}

// One line of the plain text, shaped once for every width it is later laid out at.
struct ShapedParagraph {
    uint32_t begin = 0;  // offset in the plain text
    uint32_t length = 0;
    std::vector<GlyphRun> runs;           // clusters relative to `begin`
    std::vector<float> prefix;            // prefix[k]: advance of bytes [0, k)
    std::vector<uint32_t> breaks;         // where a wrapped line may start, ascending
    std::vector<uint32_t> clusterStarts;  // where an over-long word may be cut, ascending
};

struct ShapedText {
    RichText rich;
    std::vector<ShapedParagraph> paragraphs;
};

// Holds just what shaping depends on. Anything added here that changes with width or colour would
// make resized or recoloured labels shape again.
struct ShapeKey {
    std::string text;
    int pixelSize;
    bool richText;
    bool operator==(const ShapeKey&) const = default;
};
struct ShapeKeyHash {
    size_t operator()(const ShapeKey& k) const {
        return std::hash<std::string>{}(k.text) ^ (static_cast<size_t>(k.pixelSize) << 1) ^
               static_cast<size_t>(k.richText);
    }
};

struct LayoutKey {
    std::string text;
    TextLayoutParams params;
    bool operator==(const LayoutKey&) const = default;
};
struct LayoutKeyHash {
    size_t operator()(const LayoutKey& k) const {
        const TextLayoutParams& p = k.params;
        size_t h = std::hash<std::string>{}(k.text);
        // Each step depends on the hash so far, so the order of fields matters and a 100 by 50 box
        // normally hashes differently from a 50 by 100 one.
        const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
        const std::hash<float> f;
        mix(static_cast<size_t>(p.pixelSize));
        mix(f(p.boxWidth));
        mix(f(p.boxHeight));
        // Packs three small values into separate bits: wrap in bit 0, anchor in bits 1 to 4, rich
        // text in bit 5. Wrap on, anchor 4 and rich text on give 1 + 8 + 32 = 41.
        mix(static_cast<size_t>(p.wordWrap) | (static_cast<size_t>(p.anchor) << 1) |
            (static_cast<size_t>(p.richText) << 5));
        mix(f(p.lineSpacing));
        mix(f(p.color.r) ^ (f(p.color.g) << 1) ^ (f(p.color.b) << 2) ^ (f(p.color.a) << 3));
        return h;
    }
};

ShapedParagraph shapeParagraph(TextShaper& shaper, std::string_view plain, uint32_t begin,
                               uint32_t length, int pixelSize) {
    ShapedParagraph p;
    p.begin = begin;
    p.length = length;
    const std::string_view text = plain.substr(begin, length);
    p.runs = shaper.shape(text, static_cast<float>(pixelSize));

    // A cluster's whole advance is booked on its first byte, so the order of glyphs within a run
    // does not matter. For a two-byte letter 8 wide followed by a one-byte letter 7 wide, advance
    // is 8, 0, 7, 0 and prefix becomes 0, 8, 8, 15; the width of any byte range is then one
    // subtraction.
    std::vector<float> advance(length + 1, 0.f);
    for (const GlyphRun& run : p.runs) {
        for (const ShapedGlyph& g : run.glyphs) {
            advance[g.cluster] += g.advanceX;
            p.clusterStarts.push_back(g.cluster);
        }
    }
    // Right-to-left runs can list clusters in descending order and one cluster may have several
    // glyphs, while lineEnd searches these starts as an ascending list.
    std::sort(p.clusterStarts.begin(), p.clusterStarts.end());
    p.clusterStarts.erase(std::unique(p.clusterStarts.begin(), p.clusterStarts.end()),
                          p.clusterStarts.end());
    p.prefix.assign(length + 1, 0.f);
    for (uint32_t k = 0; k < length; ++k) p.prefix[k + 1] = p.prefix[k] + advance[k];

    p.breaks = lineBreaks(text);
    return p;
}

// Reorders a line's pieces from logical to visual order by their bidi levels.
void reorderByLevel(std::vector<std::pair<int, uint8_t>>& pieces) {
    // With no odd level on the line, lowestOdd stays 255 and the loop below does not run, leaving
    // left-to-right text in logical order.
    uint8_t highest = 0, lowestOdd = 255;
    for (const auto& [run, level] : pieces) {
        highest = std::max(highest, level);
        if (level & 1) lowestOdd = std::min(lowestOdd, level);
    }
    // From the highest level down to the lowest odd one, every stretch at that level or above is
    // reversed. Pieces A B C D with levels 0 1 2 1: level 2 reverses C alone, level 1 reverses B C
    // D, giving A D C B. Only whole pieces move; the glyphs inside each are drawn in the order the
    // shaper gave.
    for (int level = highest; level >= lowestOdd && level > 0; --level) {
        for (size_t i = 0; i < pieces.size();) {
            if (pieces[i].second < level) {
                ++i;
                continue;
            }
            size_t j = i;
            while (j < pieces.size() && pieces[j].second >= level) ++j;
            std::reverse(pieces.begin() + static_cast<ptrdiff_t>(i),
                         pieces.begin() + static_cast<ptrdiff_t>(j));
            i = j;
        }
    }
}

}  // namespace

// Keeps references to the font library and the atlas, so both must outlive the layout object.
struct TextLayout::Impl {
    FontLibrary& fonts;
    GlyphAtlas& atlas;
    TextShaper shaper;
    LruCache<ShapeKey, std::shared_ptr<const ShapedText>, ShapeKeyHash> shapedCache{
        kShapedCacheSize};
    LayoutKey lookupKey;
    LruCache<LayoutKey, std::shared_ptr<const LaidOutText>, LayoutKeyHash> layoutCache{
        kLayoutCacheSize};

    Impl(FontLibrary& f, GlyphAtlas& a) : fonts(f), atlas(a), shaper(f) {}

    std::shared_ptr<const ShapedText> shaped(std::string_view text, int pixelSize, bool rich) {
        ShapeKey key{std::string(text), pixelSize, rich};
        if (const auto* hit = shapedCache.find(key)) return *hit;
        auto out = std::make_shared<ShapedText>();
        out->rich = parseRichText(text, rich);
        const std::string& plain = out->rich.plain;
        // The condition includes the end position, so an empty string still yields one empty
        // paragraph, and "a" followed by a newline yields two: bytes 0 to 1, then an empty one at
        // 2.
        for (size_t start = 0; start <= plain.size();) {
            size_t stop = plain.find('\n', start);
            if (stop == std::string::npos) stop = plain.size();
            size_t end = stop;
            // Drops the carriage return of a Windows line ending, so it is neither shaped nor
            // measured.
            if (end > start && plain[end - 1] == '\r') --end;
            out->paragraphs.push_back(shapeParagraph(shaper, plain, static_cast<uint32_t>(start),
                                                     static_cast<uint32_t>(end - start),
                                                     pixelSize));
            start = stop + 1;
        }
        std::shared_ptr<const ShapedText> result = std::move(out);
        shapedCache.put(std::move(key), result);
        return result;
    }

    // Where the line that starts at `start` ends, by the greedy rule: as many break
    // opportunities as fit, else as many clusters as fit, else one cluster.
    static uint32_t lineEnd(const ShapedParagraph& p, const std::string& plain, uint32_t start,
                            float maxWidth) {
        // Spaces at a line's end take no room. If "aa" and "bb" are each 20 wide, the break after
        // the space in "aa bb" still fits a width of 20.
        const auto trimmed = [&](uint32_t end) {
            while (end > start && isSpace(plain[p.begin + end - 1])) --end;
            return end;
        };
        const auto fits = [&](uint32_t end) {
            // The small tolerance absorbs float rounding in the prefix sums, so a box exactly as
            // wide as its text does not wrap.
            return p.prefix[trimmed(end)] - p.prefix[start] <= maxWidth + 0.01f;
        };
        if (fits(p.length)) return p.length;
        // Zero can stand for "none found" because accepted candidates lie beyond start. Both loops
        // stop at the first candidate that is too wide, which relies on the ascending lists.
        uint32_t best = 0;
        for (uint32_t b : p.breaks) {
            if (b <= start) continue;
            if (!fits(b)) break;
            best = b;
        }
        if (best > 0) return best;
        for (uint32_t c : p.clusterStarts) {
            if (c <= start) continue;
            if (!fits(c)) break;
            best = c;
        }
        if (best > 0) return best;
        // Not even one cluster fits, so one is taken anyway. The result is therefore past start
        // for any non-empty remainder, without which the loop in build would not end.
        auto next = std::upper_bound(p.clusterStarts.begin(), p.clusterStarts.end(), start);
        return next == p.clusterStarts.end() ? p.length : *next;
    }

    std::shared_ptr<const LaidOutText> build(const ShapedText& st, const TextLayoutParams& prm) {
        auto out = std::make_shared<LaidOutText>();
        const std::string& plain = st.rich.plain;
        // Without a positive box width there is nothing to wrap to, and each paragraph becomes a
        // single line.
        const bool wrap = prm.wordWrap && prm.boxWidth > 0;
        std::vector<size_t> lineOfQuadStart;  // first quad of each line
        float top = 0;

        for (const ShapedParagraph& p : st.paragraphs) {
            uint32_t start = 0;
            // The body runs at least once, so an empty paragraph still produces a line with
            // height.
            do {
                const uint32_t end = wrap ? lineEnd(p, plain, start, prm.boxWidth) : p.length;
                uint32_t drawEnd = end;
                while (drawEnd > start && isSpace(plain[p.begin + drawEnd - 1])) --drawEnd;

                std::vector<std::pair<int, uint8_t>> pieces;
                for (size_t r = 0; r < p.runs.size(); ++r) {
                    const TextRun& run = p.runs[r].run;
                    // A run that wraps is a piece of each line it touches; the cluster test
                    // further down picks the glyphs belonging to this line.
                    if (run.begin < drawEnd && run.end > start)
                        pieces.emplace_back(static_cast<int>(r), run.bidiLevel);
                }
                reorderByLevel(pieces);

                // Starting from the paragraph's first font, or chain entry 0 when it has no runs,
                // gives lines without pieces a height. Fallback fonts can only enlarge it:
                // ascenders 12 and 14 with descenders -3 and -4 and no gap make 18.
                FontMetrics m =
                    fonts.metrics(p.runs.empty() ? 0 : p.runs.front().run.font, prm.pixelSize);
                for (const auto& piece : pieces) {
                    const FontMetrics pm =
                        fonts.metrics(p.runs[piece.first].run.font, prm.pixelSize);
                    m.ascender = std::max(m.ascender, pm.ascender);
                    m.descender = std::min(m.descender, pm.descender);
                    m.lineGap = std::max(m.lineGap, pm.lineGap);
                }
                TextLine line;
                line.begin = st.rich.sourceOffset[p.begin + start];
                line.end = st.rich.sourceOffset[p.begin + drawEnd];
                line.y = top;
                // Spacing scales the whole height, but the baseline stays one ascender below the
                // line's top, so extra spacing opens up beneath the text.
                line.height = (m.ascender - m.descender + m.lineGap) * prm.lineSpacing;
                line.baseline = top + m.ascender;
                lineOfQuadStart.push_back(out->quads.size());

                float pen = 0;
                for (const auto& piece : pieces) {
                    for (const ShapedGlyph& g : p.runs[piece.first].glyphs) {
                        if (g.cluster < start || g.cluster >= drawEnd) continue;
                        const AtlasGlyph& ag = atlas.glyph(g.font, g.glyph, prm.pixelSize);
                        if (!ag.rect.empty()) {
                            GlyphQuad q;
                            q.x = pen + g.offsetX + static_cast<float>(ag.bearingX);
                            // Y grows downwards here while offsetY and bearingY count upwards,
                            // hence the subtraction. With the baseline at 20 and a bearing of 12,
                            // the bitmap's top row is at 8.
                            q.y = line.baseline - g.offsetY - static_cast<float>(ag.bearingY);
                            q.w = static_cast<float>(ag.rect.w);
                            q.h = static_cast<float>(ag.rect.h);
                            q.page = ag.page;
                            q.atlas = ag.rect;
                            const uint16_t ci = st.rich.colorIndex[p.begin + g.cluster];
                            // The base colour is written into the quads, which is why it has to be
                            // part of the layout key.
                            q.color = ci == 0 ? prm.color : st.rich.palette[ci - 1];
                            q.source = st.rich.sourceOffset[p.begin + g.cluster];
                            out->quads.push_back(q);
                        }
                        // Blank glyphs make no quad but still move the pen, or words would run
                        // together.
                        pen += g.advanceX;
                    }
                }
                line.width = pen;
                out->width = std::max(out->width, pen);
                top += line.height;
                out->lines.push_back(line);
                // Continues from end, not drawEnd, so trimmed spaces are consumed and do not open
                // the next line.
                start = end;
            } while (start < p.length);
        }
        out->height = top;

        // Anchor: lines align within the box (or the widest line), the block within its height.
        const int column = static_cast<int>(prm.anchor) % 3, row = static_cast<int>(prm.anchor) / 3;
        const float boxW = prm.boxWidth > 0 ? prm.boxWidth : out->width;
        const float boxH = prm.boxHeight > 0 ? prm.boxHeight : out->height;
        // A block 40 high in a box of 100 moves down 30 when centred and 60 at the bottom. Text
        // taller than the box gives a negative offset, so it sticks out at the top.
        const float dy = row == 0 ? 0 : row == 1 ? (boxH - out->height) / 2 : boxH - out->height;
        // Closing entry, so that the last line also has an end at index l + 1; lines without quads
        // get an empty range.
        lineOfQuadStart.push_back(out->quads.size());
        for (size_t l = 0; l < out->lines.size(); ++l) {
            TextLine& line = out->lines[l];
            const float slack = boxW - line.width;
            const float dx = column == 0 ? 0 : column == 1 ? slack / 2 : slack;
            line.x = std::round(dx);
            line.y = std::round(line.y + dy);
            line.baseline = std::round(line.baseline + dy);
            for (size_t q = lineOfQuadStart[l]; q < lineOfQuadStart[l + 1]; ++q) {
                // Rounding comes last, on the full sum, so glyphs land on whole pixels and
                // rounding errors do not add up along the line.
                out->quads[q].x = std::round(out->quads[q].x + dx);
                out->quads[q].y = std::round(out->quads[q].y + dy);
            }
        }
        return out;
    }
};

TextLayout::TextLayout(FontLibrary& fonts, GlyphAtlas& atlas)
    : impl_(std::make_unique<Impl>(fonts, atlas)) {}

TextLayout::~TextLayout() = default;

std::shared_ptr<const LaidOutText> TextLayout::layout(std::string_view text,
                                                      const TextLayoutParams& params) {
    // This empty result is not cached, so the warning is logged on each such call.
    if (params.pixelSize <= 0) {
        log::warning("text: pixel size " + std::to_string(params.pixelSize) + " draws nothing");
        return std::make_shared<const LaidOutText>();
    }
    // The look-up key keeps its buffer, so a text laid out before costs no allocation.
    LayoutKey& key = impl_->lookupKey;
    key.text.assign(text);
    key.params = params;
    if (const auto* hit = impl_->layoutCache.find(key)) return *hit;
    auto shaped = impl_->shaped(text, params.pixelSize, params.richText);
    auto result = impl_->build(*shaped, params);
    // The key is passed as a copy, leaving the look-up key and its buffer in place for the next
    // call.
    impl_->layoutCache.put(key, result);
    return result;
}

}  // namespace eng
