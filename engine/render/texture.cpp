/*
 * Keeps a texture's pixels in memory, tracks which rectangle has changed and passes that rectangle
 * to the active render backend. Pixel writes first check that the pixels are still held, then
 * store them and grow pending_; operations that replace the whole picture set pending_ to its full
 * area. applyWithin() uploads from the bottom of pending_ upwards and shrinks it, possibly over
 * several calls. Once nothing is left to send, an unreadable texture frees its pixels.
 */
#include "engine/render/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <stb/stb_image_write.h>

#include "engine/core/log.h"
#include "engine/render/picture_decoder.h"
#include "engine/render/render_backend.h"

namespace eng {

namespace {
// Atomic, so that textures created on different threads still get different ids.
std::atomic<uint64_t> nextTextureId{1};

uint8_t toByte(float f) {
    // Clamping comes first so that 1.2 gives 255 instead of wrapping round in the byte; 0.5
    // becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(f, 0.f, 1.f) * 255.f));
}

int wrapIndex(int i, int n, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(i, 0, n - 1);
    // The remainder keeps the sign of i: with n = 4, -1 gives -1 and is moved up to 3. n must not
    // be 0, so callers leave early when there are no pixels.
    int m = i % n;
    return m < 0 ? m + n : m;
}
}  // namespace

Color32 Color32::from(const Color& c) {
    return {toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
}

PixelRect PixelRect::united(const PixelRect& o) const {
    // Without these two checks an empty rectangle at (0, 0) would stretch the result to the
    // origin.
    if (o.empty()) return *this;
    if (empty()) return o;
    // The result also covers unchanged pixels in between: 2 x 2 at (0, 0) with 1 x 1 at (5, 5)
    // gives 6 x 6 at (0, 0).
    int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

Texture::Texture() : id_(nextTextureId++) {}

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, Color32::from(fill)),
      pending_{0, 0, width_, height_},
      id_(nextTextureId++) {}

// The copy has its own id, under which the backend holds nothing yet, so its whole area starts as
// pending.
Texture::Texture(const Texture& other)
    : name(other.name),
      wrapMode(other.wrapMode),
      filterMode(other.filterMode),
      isReadable(other.isReadable),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels_),
      pending_{0, 0, other.width_, other.height_},
      id_(nextTextureId++) {}

Texture::~Texture() {
    if (RenderBackend* backend = RenderBackend::active()) backend->releaseTexture(id_);
}

bool Texture::readAllowed() const {
    if (isReadable) return true;
    log::warning("Texture '" + name + "' is not readable");
    return false;
}

bool Texture::writeAllowed() {
    // Tests for held pixels rather than isReadable, so an unreadable texture can still be filled
    // until its upload is complete.
    if (hasPixels()) return true;
    if (!warnedNoPixels_)
        log::warning("Texture '" + name +
                     "' gave its pixels to the GPU (not readable); writes are refused");
    warnedNoPixels_ = true;
    return false;
}

void Texture::touch(const PixelRect& r) {
    pending_ = pending_.united(r);
}

Color Texture::getPixel(int x, int y) const {
    if (pixels_.empty() || !readAllowed()) return Color::clear();
    x = wrapIndex(x, width_, wrapMode);
    y = wrapIndex(y, height_, wrapMode);
    return pixels_[static_cast<size_t>(y) * width_ + x].toColor();
}

Color Texture::getPixelBilinear(float u, float v) const {
    if (pixels_.empty() || !readAllowed()) return Color::clear();
    // Pixel centres lie at half positions. With width 4, u = 0.5 gives fx = 1.5, an equal mix of
    // columns 1 and 2.
    float fx = u * width_ - 0.5f, fy = v * height_ - 0.5f;
    // Floor, not truncation: u = 0 gives fx = -0.5 and must start at column -1, which getPixel()
    // then wraps or clamps.
    int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
    float tx = fx - x0, ty = fy - y0;
    auto mix = [](Color a, Color b, float t) {
        return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t};
    };
    Color bottom = mix(getPixel(x0, y0), getPixel(x0 + 1, y0), tx);
    Color top = mix(getPixel(x0, y0 + 1), getPixel(x0 + 1, y0 + 1), tx);
    return mix(bottom, top, ty);
}

std::vector<Color> Texture::getPixels() const {
    std::vector<Color> out;
    if (!readAllowed()) return out;
    out.reserve(pixels_.size());
    for (const Color32& p : pixels_) out.push_back(p.toColor());
    return out;
}

std::vector<Color32> Texture::getPixels32() const {
    if (!readAllowed()) return {};
    return {pixels_.begin(), pixels_.end()};
}

void Texture::setPixel(int x, int y, const Color& c) {
    // The bounds come first, so a write outside the texture is dropped without a warning.
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || !writeAllowed()) return;
    pixels_[static_cast<size_t>(y) * width_ + x] = Color32::from(c);
    touch({x, y, 1, 1});
}

void Texture::setPixels(std::span<const Color> pixels) {
    if (!writeAllowed()) return;
    if (pixels.size() != pixels_.size()) {
        log::warning("Texture '" + name + "': setPixels needs " + std::to_string(pixels_.size()) +
                     " pixels, got " + std::to_string(pixels.size()));
        return;
    }
    std::transform(pixels.begin(), pixels.end(), pixels_.begin(), Color32::from);
    touch({0, 0, width_, height_});
}

void Texture::setPixels32(std::span<const Color32> pixels) {
    if (!writeAllowed()) return;
    if (pixels.size() != pixels_.size()) {
        log::warning("Texture '" + name + "': setPixels32 needs " + std::to_string(pixels_.size()) +
                     " pixels, got " + std::to_string(pixels.size()));
        return;
    }
    std::copy(pixels.begin(), pixels.end(), pixels_.begin());
    touch({0, 0, width_, height_});
}

void Texture::setPixels32(int x, int y, int w, int h, std::span<const Color32> pixels) {
    if (!writeAllowed()) return;
    if (x < 0 || y < 0 || w < 0 || h < 0 || x + w > width_ || y + h > height_ ||
        pixels.size() != static_cast<size_t>(w) * h) {
        log::warning("Texture '" + name +
                     "': setPixels32 block outside the texture or of the wrong size");
        return;
    }
    // Source rows are packed w apart while texture rows are width_ apart, so each row is copied
    // separately.
    for (int row = 0; row < h; ++row)
        std::copy_n(pixels.data() + static_cast<size_t>(row) * w, w,
                    &pixels_[static_cast<size_t>(y + row) * width_ + x]);
    touch({x, y, w, h});
}

void Texture::resize(int width, int height) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Each pixel is given a value here because merely sizing a PixelBuffer leaves new ones
    // unwritten. This also gives pixels back to a texture that had let go of them.
    pixels_.assign(static_cast<size_t>(width_) * height_, Color32{0, 0, 0, 0});
    pending_ = {0, 0, width_, height_};
}

bool Texture::loadImage(std::span<const uint8_t> bytes) {
    DecodedPicture picture;
    std::string error;
    if (!decodePicture(bytes, picture, error)) {
        log::warning("Texture '" + name + "': cannot decode image (" + error + ")");
        return false;
    }
    adoptPixels(picture.width, picture.height, std::move(picture.pixels));
    return true;
}

void Texture::adoptPixels(int width, int height, PixelBuffer&& pixels) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * height) {
        log::warning("Texture '" + name + "': adoptPixels got pixels of the wrong count");
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(pixels);
    // Replaced rather than united, since the old rectangle may reach beyond the new size.
    pending_ = {0, 0, width_, height_};
}

std::vector<uint8_t> Texture::encodeToPNG() const {
    std::vector<uint8_t> out;
    if (pixels_.empty()) return out;
    // The encoder hands over its output through this callback, which appends each piece to the
    // vector.
    auto sink = [](void* context, void* data, int size) {
        auto* bytes = static_cast<std::vector<uint8_t>*>(context);
        bytes->insert(bytes->end(), static_cast<uint8_t*>(data),
                      static_cast<uint8_t*>(data) + size);
    };
    // A negative stride walks our bottom-up rows from the top.
    const auto* lastRow =
        reinterpret_cast<const uint8_t*>(&pixels_[static_cast<size_t>(height_ - 1) * width_]);
    if (!stbi_write_png_to_func(sink, &out, width_, height_, 4, lastRow, -width_ * 4)) {
        log::warning("Texture '" + name + "': PNG encoding failed");
        // Drops whatever the callback has already collected, so that failure always gives an empty
        // result.
        out.clear();
    }
    return out;
}

void Texture::apply() {
    // A local variable because applyWithin() reduces the budget it is given; the largest value
    // lets all rows go in one call.
    size_t all = SIZE_MAX;
    applyWithin(all);
}

// With 100 x 50 pixels pending, a row takes 400 bytes. A budget of 1000 sends 2 rows, leaves 200
// and answers false with 48 rows pending; a next call with those 200 still sends one row and ends
// at 0.
bool Texture::applyWithin(size_t& budget) {
    if (pending_.empty()) return true;
    RenderBackend* backend = RenderBackend::active();
    if (!backend) {
        lastApplied_ = pending_;
        pending_ = {};
        return true;
    }
    if (budget == 0) return false;
    const size_t rowBytes = static_cast<size_t>(pending_.w) * sizeof(Color32);
    // At least one row goes, or a row larger than the budget would never be sent. rowBytes is not
    // 0 because pending_ is not empty here.
    const int rows =
        static_cast<int>(std::clamp<size_t>(budget / rowBytes, 1, static_cast<size_t>(pending_.h)));
    lastApplied_ = {pending_.x, pending_.y, pending_.w, rows};
    pending_ = rows == pending_.h
                   ? PixelRect{}
                   : PixelRect{pending_.x, pending_.y + rows, pending_.w, pending_.h - rows};
    // The one guaranteed row may cost more than is left, and an unsigned budget would wrap round
    // without the min.
    budget -= std::min(budget, rows * rowBytes);
    backend->uploadTexture(*this, lastApplied_);
    // Later slices are read from the same pixels, so they must stay until the last row has gone.
    if (!pending_.empty()) return false;
    // Swapping with an empty buffer releases the memory, which clear() would keep as capacity.
    if (!isReadable) PixelBuffer().swap(pixels_);
    return true;
}

}  // namespace eng
