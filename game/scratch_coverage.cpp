/*
 * Measures how much of a foil is cleared from a sampled sum of its alpha bytes. ScratchSurface
 * takes that sum once when built; each stamp then lowers it by the sampled alpha it is about to
 * wipe and widens the dirty rectangle, which takeDirty hands over and resets.
 */
#include "game/scratch_coverage.h"

#include <algorithm>
#include <utility>

#include "game/scratch_brush.h"

namespace qv::scratch {

uint64_t sampledAlphaSum(std::span<const eng::Color32> pixels, int step) {
    const size_t k = static_cast<size_t>(std::max(step, 1));
    uint64_t sum = 0;
    for (size_t i = 0; i < pixels.size(); i += k) sum += pixels[i].a;
    return sum;
}

float completionFrom(uint64_t alphaSum, uint64_t pixelCount) {
    // For 10000 pixels the divisor is 510000. A fully opaque foil sampled at step 5 sums to 2000 x
    // 255 = 510000, which gives 0; a sum of 0 gives 1.
    const uint64_t divisor = pixelCount * 255 / 5;
    if (divisor == 0) return 0;
    return static_cast<float>(1.0 - static_cast<double>(alphaSum) / static_cast<double>(divisor));
}

float completion(std::span<const eng::Color32> pixels, uint64_t pixelCount, int step) {
    return completionFrom(sampledAlphaSum(pixels, step), pixelCount);
}

ScratchSurface::ScratchSurface(std::vector<eng::Color32> pixels, int width, int height, int step)
    : pixels_(std::move(pixels)), width_(width), height_(height), step_(std::max(step, 1)) {
    // Forces the length to width x height, so that the row arithmetic in stamp stays inside the
    // vector.
    pixels_.resize(static_cast<size_t>(std::max(width_, 0)) * std::max(height_, 0));
    alphaSum_ = sampledAlphaSum(pixels_, step_);
}

eng::PixelRect ScratchSurface::stamp(glm::vec2 q, int brushSize) {
    const eng::PixelRect r = brushRect(q, brushSize, width_, height_);
    const size_t k = static_cast<size_t>(step_);
    for (int row = r.y; row < r.y + r.h; ++row) {
        const size_t begin = static_cast<size_t>(row) * width_ + r.x;
        const size_t end = begin + r.w;
        // The sampled pixels of this row segment are those whose index is a multiple of k.
        for (size_t i = (begin + k - 1) / k * k; i < end; i += k) alphaSum_ -= pixels_[i].a;
        // The fill must follow the subtraction, which needs the old alpha. A pixel stamped again
        // has alpha 0 by then and takes nothing more off the sum.
        std::fill(pixels_.begin() + begin, pixels_.begin() + end, eng::Color32{0, 0, 0, 0});
    }
    dirty_ = dirty_.united(r);
    return r;
}

eng::PixelRect ScratchSurface::takeDirty() {
    return std::exchange(dirty_, {});
}

}  // namespace qv::scratch
