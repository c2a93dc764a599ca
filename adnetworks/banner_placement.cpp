/*
 * Computes the size and place of a banner picture from plain numbers, without touching the screen
 * or any stored state. bannerScale divides the fitted scale by a reduction for large displays, and
 * its result is meant as the scale p of bannerCorner.
 */
#include "adnetworks/banner_placement.h"

#include <algorithm>
#include <cmath>

namespace qv {

float bannerBaseScale(float imageWidth, float imageHeight, float screenWidth, float screenHeight) {
    // Turning the device swaps width and height and leaves the scale the same: a 640x100 picture
    // gets 1080/640 = 1.6875 on 1920x1080 and on 1080x1920.
    if (screenHeight < screenWidth)
        return std::min(screenHeight / imageWidth, screenWidth / imageHeight);
    return std::min(screenHeight / imageHeight, screenWidth / imageWidth);
}

float physicalSizeDivisor(float screenWidth, float screenHeight, float dpi) {
    if (dpi <= 0) dpi = 300;
    const float w = screenWidth * 25.4f / dpi, h = screenHeight * 25.4f / dpi;
    const float d = std::sqrt(w * w + h * h);
    constexpr struct {
        float above, divisor;
    } kSteps[] = {{800, 2.3f}, {600, 2.1f}, {500, 2},   {400, 1.9f},
                  {300, 1.8f}, {250, 1.7f}, {200, 1.5f}};
    // The steps run from large to small because the first match is returned. 1920x1080 at 160 dpi
    // measures about 305 x 171 mm, a diagonal of 350 mm, which passes 300 and gives 1.8.
    for (const auto& step : kSteps)
        if (d > step.above) return step.divisor;
    return 1;
}

float bannerScale(float imageWidth, float imageHeight, float screenWidth, float screenHeight,
                  float dpi) {
    return bannerBaseScale(imageWidth, imageHeight, screenWidth, screenHeight) /
           physicalSizeDivisor(screenWidth, screenHeight, dpi);
}

// W and H are picture pixels and, like the margins, are multiplied by p, while the corner is in
// screen pixels. The centre and middle places ignore the margins. For a 640x100 picture at p =
// 0.9375 with an overall margin of 10 on 1920x1080, middle bottom is x = 960 - 300 = 660 and y =
// 1080 - 103.125 = 976.875.
BannerCorner bannerCorner(const BannerSpots& spots, float p, float W, float H,
                          const BannerMargins& m, float sWidth, float sHeigth,
                          BannerCorner previous) {
    const float mo = static_cast<float>(m.overall);
    const float left = p * (mo + static_cast<float>(m.left));
    const float centre = sWidth * 0.5f - W * 0.5f * p;
    const float right = sWidth - p * (W + mo + static_cast<float>(m.right));
    const float top = p * (mo + static_cast<float>(m.top));
    const float middle = sHeigth * 0.5f - H * 0.5f * p;
    const float bottom = sHeigth - p * (H + mo + static_cast<float>(m.bottom));
    // The order must match the flags of BannerSpots, as both are read with the same index.
    const BannerCorner corners[9] = {{left, top},    {centre, top},    {right, top},
                                     {left, middle}, {centre, middle}, {right, middle},
                                     {left, bottom}, {centre, bottom}, {right, bottom}};
    BannerCorner at = previous;
    for (size_t i = 0; i < spots.size(); ++i)
        if (spots[i]) at = corners[i];
    return at;
}

}  // namespace qv
