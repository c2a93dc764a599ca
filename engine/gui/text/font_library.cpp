/*
 * Chooses a font for each character and cuts text into runs that can be shaped one by one. The
 * constructor only records the chain; Impl::open opens a file the first time a lookup reaches it
 * and remembers the outcome. fontFor walks the chain through covers and caches its answer, and
 * splitRuns builds on both, adding script and bidi analysis. Chain indices tie the methods
 * together, and they stay valid because the chain does not change after construction.
 */
#include "engine/gui/text/font_library.h"

#include <fribidi.h>

#include <filesystem>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/gui/text/font_face.h"
#include "engine/gui/text/utf8.h"

namespace eng {
namespace {

// One entry per script family the system's 43 languages need; the first file found wins.
// Noto CJK is preferred when installed; Droid Sans Fallback covers Han and kana otherwise,
// and Nanum Gothic covers Korean.
struct ChainEntry {
    const char* role;
    std::vector<FontSource> candidates;
};

// The order of the entries is the fallback order, so a character that several fonts cover is drawn
// with the earliest of them.
const std::vector<ChainEntry>& systemEntries() {
    static const std::string noto = "/usr/share/fonts/truetype/noto/";
    static const std::vector<ChainEntry> entries = {
        {"Latin, Cyrillic, Greek", {{noto + "NotoSans-Regular.ttf"}}},
        {"Hebrew", {{noto + "NotoSansHebrew-Regular.ttf"}}},
        {"Arabic", {{noto + "NotoSansArabic-Regular.ttf"}, {noto + "NotoNaskhArabic-Regular.ttf"}}},
        {"Thai", {{noto + "NotoSansThai-Regular.ttf"}, {noto + "NotoSerifThai-Regular.ttf"}}},
        {"Devanagari", {{noto + "NotoSansDevanagari-Regular.ttf"}}},
        {"CJK",
         {{"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 2},
          {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf"},
          {"/usr/share/fonts-droid-fallback/truetype/DroidSansFallback.ttf"}}},
        // Droid has no Hangul syllables.
        {"Korean", {{"/usr/share/fonts/truetype/nanum/NanumGothic.ttf"}}},
    };
    return entries;
}

bool isRealScript(hb_script_t s) {
    return s != HB_SCRIPT_COMMON && s != HB_SCRIPT_INHERITED && s != HB_SCRIPT_UNKNOWN;
}

}  // namespace

struct FontLibrary::Impl {
    struct Slot {
        FontSource source;
        FontFace face;
        // Set even when opening fails, so a broken file is tried and warned about once. A slot can
        // hold an open ftFace and still not be usable, when HarfBuzz could not read the file.
        bool tried = false;  // opening was attempted
        bool usable = false;
    };

    FT_Library ft = nullptr;
    std::vector<Slot> slots;
    // Also holds -1 results. Entries never go stale, as the slots are fixed once the constructor
    // has run.
    std::unordered_map<char32_t, int> fontForCache;

    // Goes by the handles rather than by usable, so half-opened slots are released too. The faces
    // must go before the FreeType library that owns them.
    ~Impl() {
        for (Slot& s : slots) {
            if (s.face.hbFont) hb_font_destroy(s.face.hbFont);
            if (s.face.ftFace) FT_Done_Face(s.face.ftFace);
        }
        if (ft) FT_Done_FreeType(ft);
    }

    // Gives null for an index outside the chain, which lets callers pass the -1 that stands for no
    // font. The returned pointer points into slots and would dangle if that vector grew.
    FontFace* open(int index) {
        if (index < 0 || index >= static_cast<int>(slots.size())) return nullptr;
        Slot& s = slots[index];
        if (s.tried) return s.usable ? &s.face : nullptr;
        s.tried = true;
        if (!ft && FT_Init_FreeType(&ft) != 0) {
            ft = nullptr;
            log::error("text: FreeType could not start; no text is drawn");
            return nullptr;
        }
        const std::string& path = s.source.path;
        if (FT_New_Face(ft, path.c_str(), s.source.faceIndex, &s.face.ftFace) != 0) {
            s.face.ftFace = nullptr;
            log::warning("text: cannot open font " + path + "; skipped in the fallback chain");
            return nullptr;
        }
        hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
        if (!blob) {
            log::warning("text: cannot map font " + path + "; skipped in the fallback chain");
            return nullptr;
        }
        hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(s.source.faceIndex));
        // The HarfBuzz face holds its own reference to the blob, and the font below holds one to
        // the face, so the local references can be dropped at once.
        hb_blob_destroy(blob);
        s.face.hbFont = hb_font_create(hbFace);
        s.face.unitsPerEm = static_cast<float>(hb_face_get_upem(hbFace));
        hb_face_destroy(hbFace);
        const int upem = static_cast<int>(s.face.unitsPerEm);
        hb_font_set_scale(s.face.hbFont, upem, upem);
        s.usable = true;
        return &s.face;
    }

    // Glyph index 0 is FreeType's answer for a character the font lacks. Asking may open the font
    // file.
    bool covers(int index, char32_t cp) {
        FontFace* f = open(index);
        return f && FT_Get_Char_Index(f->ftFace, cp) != 0;
    }
};

FontLibrary::FontLibrary() : FontLibrary(systemChain()) {}

FontLibrary::FontLibrary(std::vector<FontSource> chain) : impl_(std::make_unique<Impl>()) {
    for (FontSource& s : chain) impl_->slots.push_back({std::move(s), {}});
    if (impl_->slots.empty()) log::warning("text: the font chain is empty; no text is drawn");
}

FontLibrary::~FontLibrary() = default;

// Takes at most one file per entry. An entry without a file leaves no gap, so the later fonts move
// up and an index does not identify a script family; findFont looks one up by file name.
std::vector<FontSource> FontLibrary::systemChain() {
    std::vector<FontSource> chain;
    for (const ChainEntry& entry : systemEntries()) {
        bool found = false;
        for (const FontSource& candidate : entry.candidates) {
            std::error_code ec;
            // The error code overload makes an unreadable path count as absent instead of
            // throwing.
            if (std::filesystem::is_regular_file(candidate.path, ec)) {
                chain.push_back(candidate);
                found = true;
                break;
            }
        }
        if (!found)
            log::warning(std::string("text: no font installed for ") + entry.role +
                         "; those letters draw as boxes");
    }
    return chain;
}

int FontLibrary::fontCount() const {
    return static_cast<int>(impl_->slots.size());
}

const FontSource& FontLibrary::source(int font) const {
    // Static, so that the reference returned for a bad index stays valid.
    static const FontSource none;
    return font >= 0 && font < fontCount() ? impl_->slots[font].source : none;
}

int FontLibrary::findFont(std::string_view fileName) const {
    for (size_t i = 0; i < impl_->slots.size(); ++i)
        if (std::filesystem::path(impl_->slots[i].source.path).filename() == fileName)
            return static_cast<int>(i);
    return -1;
}

// Stops at the first font that covers the character, leaving later files unopened: if font 0 lacks
// it and font 1 has it, font 2 is not touched. The second loop runs only when no font covers it.
int FontLibrary::fontFor(char32_t codepoint) {
    auto it = impl_->fontForCache.find(codepoint);
    if (it != impl_->fontForCache.end()) return it->second;
    int found = -1;
    for (int i = 0; i < fontCount() && found < 0; ++i)
        if (impl_->covers(i, codepoint)) found = i;
    for (int i = 0; i < fontCount() && found < 0; ++i)
        if (impl_->open(i)) found = i;
    impl_->fontForCache.emplace(codepoint, found);
    return found;
}

// Works in four steps: decode, give each character a script and font, find the bidi levels, then
// cut where any of these changes. For "abc " followed by three Hebrew letters of two bytes each,
// the space joins the Latin letters, giving the runs 0 to 4 at level 0 and 4 to 10 at level 1.
std::vector<TextRun> FontLibrary::splitRuns(std::string_view utf8) {
    struct Char {
        uint32_t offset;
        hb_script_t script;  // own script; Common and Inherited until resolved
        int font;
    };
    std::vector<Char> chars;
    std::vector<FriBidiChar> codepoints;
    chars.reserve(utf8.size());
    codepoints.reserve(utf8.size());
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (size_t i = 0; i < utf8.size();) {
        // Taken before decoding, because next moves i past the character. Offsets count bytes,
        // while the arrays below are indexed by character.
        const uint32_t offset = static_cast<uint32_t>(i);
        const char32_t cp = text_utf8::next(utf8, i);
        chars.push_back({offset, hb_unicode_script(unicode, cp), -1});
        codepoints.push_back(cp);
    }
    const int n = static_cast<int>(chars.size());
    if (n == 0) return {};

    // Fonts: letters of a real script take the first covering font; spaces, digits and
    // punctuation keep the font of the letter before them (after them, at the start) when it
    // has them, and marks always stay with their base.
    std::vector<int> prevLetter(n, -1), nextLetter(n, -1);
    for (int k = 0, last = -1; k < n; ++k) {
        if (isRealScript(chars[k].script)) {
            chars[k].font = fontFor(codepoints[k]);
            last = k;
        }
        prevLetter[k] = last;
    }
    for (int k = n - 1, last = -1; k >= 0; --k) {
        if (isRealScript(chars[k].script)) last = k;
        nextLetter[k] = last;
    }
    for (int k = 0; k < n; ++k) {
        if (isRealScript(chars[k].script)) continue;
        // Going left to right means the character before is already resolved, so several marks in
        // a row all reach the base letter's font. A mark at the very start has no base and is
        // treated like punctuation.
        if (chars[k].script == HB_SCRIPT_INHERITED && k > 0) {
            chars[k].font = chars[k - 1].font;
            chars[k].script = chars[k - 1].script;
            continue;
        }
        const int neighbour = prevLetter[k] >= 0 ? prevLetter[k] : nextLetter[k];
        if (neighbour >= 0) {
            chars[k].script = chars[neighbour].script;
            // The script is borrowed even when the font is not, so a symbol the neighbour's font
            // lacks still starts a new run through its font.
            if (impl_->covers(chars[neighbour].font, codepoints[k]))
                chars[k].font = chars[neighbour].font;
        }
        if (chars[k].font < 0) chars[k].font = fontFor(codepoints[k]);
    }
    // fontFor gives -1 only when no font opens at all, so checking the first character is enough.
    if (chars[0].font < 0) return {};

    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    fribidi_get_bidi_types(codepoints.data(), n, types.data());
    fribidi_get_bracket_types(codepoints.data(), n, types.data(), brackets.data());
    // Lets the first strongly directional letter decide the paragraph's direction.
    FriBidiParType base = FRIBIDI_PAR_ON;
    // FriBidi returns the highest level plus one, so 0 can only mean failure.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base,
                                            levels.data()) == 0) {
        log::warning("text: bidi analysis failed; the paragraph is laid out left to right");
        std::fill(levels.begin(), levels.end(), FriBidiLevel{0});
    }

    std::vector<TextRun> runs;
    for (int k = 0; k < n; ++k) {
        const uint8_t level = static_cast<uint8_t>(levels[k]);
        const uint32_t script = static_cast<uint32_t>(chars[k].script);
        if (runs.empty() || runs.back().font != chars[k].font || runs.back().script != script ||
            runs.back().bidiLevel != level) {
            if (!runs.empty()) runs.back().end = chars[k].offset;
            TextRun run;
            run.begin = chars[k].offset;
            run.font = chars[k].font;
            run.script = script;
            run.bidiLevel = level;
            run.direction = (level & 1) ? TextDirection::RightToLeft : TextDirection::LeftToRight;
            runs.push_back(run);
        }
    }
    // Each earlier run was closed where the next began, so the runs cover the whole string without
    // gaps.
    runs.back().end = static_cast<uint32_t>(utf8.size());
    return runs;
}

FontMetrics FontLibrary::metrics(int font, float pixelSize) {
    FontFace* f = face(font);
    if (!f) return {};
    hb_font_extents_t e{};
    hb_font_get_h_extents(f->hbFont, &e);
    // HarfBuzz is scaled to font units, so an ascender of 800 in a font of 1000 units per em gives
    // 16 pixels at size 20.
    const float scale = pixelSize / f->unitsPerEm;
    return {e.ascender * scale, e.descender * scale, e.line_gap * scale};
}

FontFace* FontLibrary::face(int font) {
    return impl_->open(font);
}

}  // namespace eng
