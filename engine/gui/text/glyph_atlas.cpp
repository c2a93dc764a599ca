/*
 * Rasterises glyphs with FreeType on first request and packs their coverage into pages held in
 * memory. glyph() looks up a packed key; on a miss rasterise() renders the glyph, place() finds a
 * spot on the last page or starts a new one, and the pixels are copied there. The result is cached
 * even when it is empty, so a glyph that fails is tried and logged once per key. Impl holds the
 * pages, the glyph map and the version counter, and nothing is evicted.
 */
#include "engine/gui/text/glyph_atlas.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/gui/text/font_face.h"

namespace eng {
namespace {

constexpr int kPadding = 1;  // keeps neighbours out of bilinear filtering

// Shelves: rows of glyphs of similar height, filled left to right.
struct Shelf {
    int y = 0;
    int height = 0;
    int x = 0;
};

struct Page {
    std::vector<uint8_t> pixels;
    std::vector<Shelf> shelves;
    // First free row below the shelves. A shelf's height is fixed when it is opened, so this only
    // moves down.
    int nextShelfY = 0;
    AtlasRect dirty;
};

void unite(AtlasRect& into, const AtlasRect& r) {
    if (into.empty()) {
        into = r;
        return;
    }
    // The far edges are taken before x and y change, because they derive from them. Uniting {0, 0,
    // 4, 4} with {10, 2, 3, 5} gives edges 13 and 7, so {0, 0, 13, 7}.
    const int x1 = std::max(into.x + into.w, r.x + r.w), y1 = std::max(into.y + into.h, r.y + r.h);
    into.x = std::min(into.x, r.x);
    into.y = std::min(into.y, r.y);
    into.w = x1 - into.x;
    into.h = y1 - into.y;
}

}  // namespace

struct GlyphAtlas::Impl {
    FontLibrary& fonts;
    int size;
    std::vector<Page> pages;
    // glyph() hands out references into this map. An unordered_map keeps them valid when it
    // rehashes, and no entry is erased.
    std::unordered_map<uint64_t, AtlasGlyph> glyphs;
    uint64_t version = 0;

    Impl(FontLibrary& f, int pageSize) : fonts(f), size(std::max(pageSize, 16)) { addPage(); }

    void addPage() {
        pages.push_back({});
        pages.back().pixels.assign(static_cast<size_t>(size) * size, 0);
        ++version;
    }

    // Finds room for a w x h bitmap (plus padding), starting a page when the last is full.
    bool place(int w, int h, int& page, int& x, int& y) {
        const int pw = w + kPadding, ph = h + kPadding;
        // Such a bitmap would not fit an empty page either, so no page is started for it.
        if (pw > size || ph > size) return false;
        for (int attempt = 0; attempt < 2; ++attempt) {
            // Taken anew in each attempt, because addPage() can reallocate the vector. Only the
            // last page is searched; gaps left in earlier ones stay unused.
            Page& p = pages.back();
            // With a shelf 20 high, ph from 11 to 20 is accepted, while 10 is refused because 10 *
            // 2 is not above 20.
            for (Shelf& s : p.shelves) {
                // A shelf much taller than the glyph would waste its height.
                if (ph <= s.height && ph * 2 > s.height && s.x + pw <= size) {
                    page = static_cast<int>(pages.size()) - 1;
                    x = s.x;
                    y = s.y;
                    s.x += pw;
                    return true;
                }
            }
            if (p.nextShelfY + ph <= size) {
                p.shelves.push_back({p.nextShelfY, ph, pw});
                page = static_cast<int>(pages.size()) - 1;
                x = 0;
                y = p.nextShelfY;
                p.nextShelfY += ph;
                return true;
            }
            addPage();
        }
        return false;
    }

    AtlasGlyph rasterise(int font, uint32_t glyphId, int pixelSize) {
        AtlasGlyph out;
        FontFace* face = pixelSize > 0 ? fonts.face(font) : nullptr;
        if (!face) return out;
        FT_Face ft = face->ftFace;
        // Light hinting moves outlines only vertically, so the shaper's advances still fit.
        if (FT_Set_Pixel_Sizes(ft, 0, static_cast<FT_UInt>(pixelSize)) != 0 ||
            FT_Load_Glyph(ft, glyphId, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP) !=
                0) {
            log::warning("text: cannot rasterise glyph " + std::to_string(glyphId) + " of " +
                         fonts.source(font).path);
            return out;
        }
        const FT_Bitmap& bm = ft->glyph->bitmap;
        out.bearingX = ft->glyph->bitmap_left;
        out.bearingY = ft->glyph->bitmap_top;
        const int w = static_cast<int>(bm.width), h = static_cast<int>(bm.rows);
        // A glyph without pixels, such as a space, keeps its bearings but takes no room on a page.
        if (w == 0 || h == 0) return out;
        if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) {
            log::warning("text: unexpected bitmap format from " + fonts.source(font).path);
            return out;
        }
        int page = 0, x = 0, y = 0;
        if (!place(w, h, page, x, y)) {
            log::warning("text: glyph of " + std::to_string(w) + "x" + std::to_string(h) +
                         " pixels does not fit an atlas page of " + std::to_string(size));
            return out;
        }
        Page& p = pages[page];
        // Source rows lie pitch bytes apart and page rows size bytes apart, so each is copied by
        // itself. The padding is not written and keeps the zeros from addPage().
        for (int row = 0; row < h; ++row) {
            const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
            std::copy(src, src + w, p.pixels.begin() + static_cast<ptrdiff_t>(y + row) * size + x);
        }
        out.page = page;
        out.rect = {x, y, w, h};
        unite(p.dirty, out.rect);
        return out;
    }
};

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pageSize)
    : impl_(std::make_unique<Impl>(fonts, pageSize)) {}

GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::glyph(int font, uint32_t glyphId, int pixelSize) {
    // The font takes the top 16 bits, the pixel size the next 16 and the glyph id the low 32.
    const uint64_t key = (static_cast<uint64_t>(font & 0xFFFF) << 48) |
                         (static_cast<uint64_t>(pixelSize & 0xFFFF) << 32) | glyphId;
    auto it = impl_->glyphs.find(key);
    if (it != impl_->glyphs.end()) return it->second;
    ++impl_->version;
    return impl_->glyphs.emplace(key, impl_->rasterise(font, glyphId, pixelSize)).first->second;
}

int GlyphAtlas::pageSize() const {
    return impl_->size;
}

int GlyphAtlas::pageCount() const {
    return static_cast<int>(impl_->pages.size());
}

const uint8_t* GlyphAtlas::pixels(int page) const {
    return page >= 0 && page < pageCount() ? impl_->pages[page].pixels.data() : nullptr;
}

AtlasRect GlyphAtlas::dirtyRect(int page) const {
    return page >= 0 && page < pageCount() ? impl_->pages[page].dirty : AtlasRect{};
}

void GlyphAtlas::markUploaded() {
    for (Page& p : impl_->pages) p.dirty = {};
}

uint64_t GlyphAtlas::version() const {
    return impl_->version;
}

}  // namespace eng
