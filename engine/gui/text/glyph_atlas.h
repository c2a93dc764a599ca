#pragma once
// A CPU-side cache of rasterised glyphs: 8-bit coverage packed into square single-channel
// pages. A page never moves what it holds, so a rectangle stays valid for the atlas's life;
// a full page makes a new one. A renderer uploads `dirtyRect` of each page, then calls
// `markUploaded`.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/gui/text/font_library.h"

namespace eng {

// Pixel rectangle inside one atlas page (origin top-left).
struct AtlasRect {
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(const AtlasRect& r) const {
        return r.x >= x && r.y >= y && r.x + r.w <= x + w && r.y + r.h <= y + h;
    }
    bool operator==(const AtlasRect&) const = default;
};

// Where a glyph's coverage sits; bearings place the bitmap from the pen position on the
// baseline (bearingY: rows above the baseline). Blank glyphs (spaces) have an empty rect.
struct AtlasGlyph {
    int page = 0;
    AtlasRect rect;
    int bearingX = 0;
    int bearingY = 0;
};

class GlyphAtlas {
public:
    // Rasterises from the faces of `fonts`, which must outlive the atlas.
    explicit GlyphAtlas(FontLibrary& fonts, int pageSize = 1024);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph's place in the atlas, rasterised on first request; empty when it cannot be.
    const AtlasGlyph& glyph(int font, uint32_t glyphId, int pixelSize);

    // Width and height of every page in pixels.
    int pageSize() const;
    // Number of pages; grows when one fills up.
    int pageCount() const;
    // Row-major coverage of `page`, pageSize() * pageSize() bytes; null for no such page.
    const uint8_t* pixels(int page) const;
    // Part of `page` written since the last markUploaded(); empty when nothing changed.
    AtlasRect dirtyRect(int page) const;
    // Declares every page uploaded: all dirty rectangles become empty.
    void markUploaded();
    // Grows by one with every rasterised glyph and every new page.
    uint64_t version() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
