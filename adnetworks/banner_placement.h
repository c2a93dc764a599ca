#pragma once
// Where the framework's own banners (the server banner, the offline house banner, the test
// banner) sit: scaled from their picture to the screen, made smaller on a physically large
// screen, and put at one of nine places with margins in design pixels.
#include <array>

#include "engine/render/rect.h"

namespace qv {

// Nine places in the order of the position flags: left top, middle top, right top, left middle,
// middle, right middle, left bottom, middle bottom, right bottom.
using BannerSpots = std::array<bool, 9>;

struct BannerMargins {
    int overall = 0, left = 0, right = 0, top = 0, bottom = 0;
};

// Screen pixels per picture pixel: the picture fitted to the screen (its long side along the
// screen's short side on a landscape screen).
float bannerBaseScale(float imageWidth, float imageHeight, float screenWidth, float screenHeight);
// The reduction for the screen's diagonal in millimetres (a dpi of 0 counts as 300): 1 up to
// 200 mm, then 1.5, 1.7, 1.8, 1.9, 2, 2.1 and 2.3 above 800 mm.
float physicalSizeDivisor(float screenWidth, float screenHeight, float dpi);
// The base scale with the physical-size reduction, as the banners use it on a device.
float bannerScale(float imageWidth, float imageHeight, float screenWidth, float screenHeight,
                  float dpi);

// The top-left corner for the set places at scale p; a later place overrides an earlier one,
// and with none set the corner is `previous`.
struct BannerCorner {
    float x = 0, y = 0;
};
BannerCorner bannerCorner(const BannerSpots& spots, float p, float width, float height,
                          const BannerMargins& m, float screenWidth, float screenHeight,
                          BannerCorner previous = {});

}  // namespace qv
