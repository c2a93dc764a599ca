#pragma once
// 2D textures with their pixels kept on the CPU side as 8-bit RGBA. Pixel (0, 0) is the bottom
// left, rows run upwards, so texture coordinate (u, v) is pixel (u * width, v * height).
// Writes collect the changed rectangle; apply() sends only that rectangle to the GPU. An
// unreadable texture lets go of its CPU pixels once apply() has given them to a render backend:
// from then on the GPU holds the picture, and reads and writes are refused (logged).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/reflection.h"
#include "engine/core/uninitialised_allocator.h"

namespace eng {

struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Color32&) const = default;
    static Color32 from(const Color& c);
    Color toColor() const { return Color::rgba8(r, g, b, a); }
};

// Pixels as a texture and a decoded picture hold them; sizing one leaves the new pixels
// unwritten, for the decoder or copy that fills them next.
using PixelBuffer = std::vector<Color32, UninitialisedAllocator<Color32>>;

// Pixel rectangle, origin at the bottom left like the pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
    // The smallest rectangle holding both (an empty one adds nothing).
    PixelRect united(const PixelRect& o) const;
};

enum class TextureWrapMode { Repeat, Clamp };
enum class FilterMode { Point, Bilinear };

class Texture {
public:
    Texture();
    Texture(int width, int height, Color fill = Color::clear());
    Texture(const Texture& other);
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    std::string name;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    FilterMode filterMode = FilterMode::Bilinear;
    // Unreadable textures refuse pixel reads (logged); content pictures are unreadable unless
    // the content's picture list marks them readable.
    bool isReadable = true;

    int width() const { return width_; }
    int height() const { return height_; }

    // Out-of-range coordinates clamp (or wrap for Repeat) as sampling does.
    Color getPixel(int x, int y) const;
    Color getPixelBilinear(float u, float v) const;
    std::vector<Color> getPixels() const;
    std::vector<Color32> getPixels32() const;
    // Writes outside the texture are ignored.
    void setPixel(int x, int y, const Color& c);
    // Need width * height values; other sizes are refused with a warning.
    void setPixels(std::span<const Color> pixels);
    void setPixels32(std::span<const Color32> pixels);
    // Writes a w x h block at (x, y), rows bottom first; blocks reaching outside are refused.
    void setPixels32(int x, int y, int w, int h, std::span<const Color32> pixels);
    // Changes the size; the pixels become transparent black.
    void resize(int width, int height);

    // Decodes PNG or JPEG bytes through the picture decoder (its size budget included) and takes
    // the picture's size. Refused bytes answer false, log the reason and leave the texture as it
    // was.
    bool loadImage(std::span<const uint8_t> bytes);
    // Takes over width * height decoded pixels, bottom row first; other sizes are refused.
    void adoptPixels(int width, int height, PixelBuffer&& pixels);
    // PNG bytes of the pixels (top row first, as files hold them); empty on failure.
    std::vector<uint8_t> encodeToPNG() const;

    // Sends the rectangle changed since the last apply to the GPU (nothing when unchanged).
    // Without a render backend nothing is sent and the pixels stay.
    void apply();
    // The same in slices: sends the pending rows, bottom first, that fit in `budget` bytes (at
    // least one row while any budget is left), takes them off it, and answers whether all went.
    bool applyWithin(size_t& budget);
    // False once an unreadable texture has let go of its pixels.
    bool hasPixels() const { return pixels_.size() == static_cast<size_t>(width_) * height_; }
    // Changed since the last apply; empty when nothing is pending.
    PixelRect pendingRect() const { return pending_; }
    // What the last apply sent.
    PixelRect lastAppliedRect() const { return lastApplied_; }

    // Raw rows for backends: width * height values, bottom row first (null once let go of).
    const Color32* data() const { return pixels_.data(); }
    // Unique per texture for the process; backends key GPU objects on it.
    uint64_t id() const { return id_; }

private:
    void touch(const PixelRect& r);
    bool readAllowed() const;
    bool writeAllowed();
    int width_ = 0, height_ = 0;
    PixelBuffer pixels_;
    PixelRect pending_;
    PixelRect lastApplied_;
    uint64_t id_;
    bool warnedNoPixels_ = false;
};

// A texture field names a PNG or JPEG under the content folder; null clears it. Loaded
// textures are shared per path while in use.
template <>
struct FieldCodec<std::shared_ptr<Texture>> {
    static bool read(std::shared_ptr<Texture>& v, const FieldReader& r, std::string& error);
    static std::string print(const std::shared_ptr<Texture>& v);
};

}  // namespace eng
