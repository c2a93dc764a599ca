#pragma once
// The fonts text is drawn with: an ordered fallback chain of font files, opened on first use,
// and the split of a string into runs that each use one font, one script and one direction.
// Single-threaded: call from the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct FontFace;  // FreeType and HarfBuzz handles; defined inside the text module only

struct FontSource {
    std::string path;
    int faceIndex = 0;  // face inside a collection (.ttc)
};

enum class TextDirection : uint8_t { LeftToRight, RightToLeft };

// A stretch of text in logical order, as byte offsets into the string that was split.
struct TextRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    int font = 0;           // index into the chain
    uint32_t script = 0;    // ISO 15924 tag packed big-endian, e.g. 'Thai', 'Hebr'
    uint8_t bidiLevel = 0;  // Unicode bidi embedding level; odd is right to left
    TextDirection direction = TextDirection::LeftToRight;
};

// Ascender and descender (negative: below the baseline) and line gap, in pixels.
struct FontMetrics {
    float ascender = 0;
    float descender = 0;
    float lineGap = 0;
};

class FontLibrary {
public:
    // The system chain found on this machine: Latin, Cyrillic and Greek first, then Hebrew,
    // Arabic, Thai, Devanagari and CJK; files that are not installed are skipped with a warning.
    FontLibrary();
    // A chain of the given files in fallback order (shipped fonts, tests).
    explicit FontLibrary(std::vector<FontSource> chain);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The system chain's files that exist on this machine, in fallback order.
    static std::vector<FontSource> systemChain();

    // Number of fonts in the chain.
    int fontCount() const;
    // The file behind chain entry `font`; an empty path for an index outside the chain.
    const FontSource& source(int font) const;
    // Chain index of the first font whose file name (without folder) is `fileName`, or -1.
    int findFont(std::string_view fileName) const;
    // First font in the chain with a glyph for `codepoint`; the first usable font when none
    // has one (it draws the missing-glyph box); -1 when no font of the chain can be opened.
    int fontFor(char32_t codepoint);
    // Splits one paragraph of UTF-8 into runs in logical order: a new run starts where the
    // script, the covering font or the bidi level changes. Spaces, digits and marks stay
    // with their neighbours when that font has them. Empty when no font can be opened.
    std::vector<TextRun> splitRuns(std::string_view utf8);
    // Line metrics of `font` at `pixelSize`; zeros when the font cannot be opened.
    FontMetrics metrics(int font, float pixelSize);
    // The opened face of `font`, opened on first use; null when it cannot be opened.
    FontFace* face(int font);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
