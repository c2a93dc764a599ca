#pragma once
// How much of a foil half is cleared. The figure is 1 - S / floor(N * 255 / 5): S sums the alpha
// bytes of every k-th pixel in row order (k = the sampling step), N is the foil's pixel count.
// The divisor keeps its 5 whatever k is, so a step other than 5 shifts the scale.
#include <cstdint>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

namespace qv::scratch {

// S of the figure: the alpha bytes of pixels 0, k, 2k, ... summed. k below 1 counts as 1.
uint64_t sampledAlphaSum(std::span<const eng::Color32> pixels, int step);
// The figure from S and N; 0 when the foil has too few pixels for a divisor.
float completionFrom(uint64_t alphaSum, uint64_t pixelCount);
// The full recount: the figure over every sampled pixel.
float completion(std::span<const eng::Color32> pixels, uint64_t pixelCount, int step);

// A foil half's working pixels with its figure kept up to date stamp by stamp: each stamp takes
// the sampled alpha it clears off S, which gives exactly what the full recount gives. It also
// collects the rectangle changed since the last upload.
class ScratchSurface {
public:
    ScratchSurface() = default;
    ScratchSurface(std::vector<eng::Color32> pixels, int width, int height, int step);

    // Clears the brush square around q (see stamp()); returns the rectangle cleared.
    eng::PixelRect stamp(glm::vec2 q, int brushSize);
    float completion() const { return completionFrom(alphaSum_, pixels_.size()); }
    uint64_t alphaSum() const { return alphaSum_; }

    std::span<const eng::Color32> pixels() const { return pixels_; }
    int width() const { return width_; }
    int height() const { return height_; }
    // Changed since the last takeDirty(); empty when nothing was stamped.
    eng::PixelRect dirty() const { return dirty_; }
    eng::PixelRect takeDirty();

private:
    std::vector<eng::Color32> pixels_;
    int width_ = 0, height_ = 0;
    int step_ = 1;
    uint64_t alphaSum_ = 0;
    eng::PixelRect dirty_;
};

}  // namespace qv::scratch
