// The publisher's apps that the local ad server promotes: every picture, list and store link it
// serves names one of these.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace adserver {

struct Colour {
    std::uint8_t r, g, b;
};

struct PromotedApp {
    std::string_view packageId;
    Colour light, dark, accent;
};

inline constexpr std::array<PromotedApp, 3> kCatalogue{{
    {"com.quorvel.dinoeggs", {170, 240, 120}, {30, 140, 70}, {255, 210, 40}},
    {"com.quorvel.unicornpets", {255, 190, 230}, {150, 60, 190}, {120, 220, 255}},
    {"com.quorvel.pirateships", {130, 210, 255}, {20, 70, 170}, {255, 140, 40}},
}};

}  // namespace adserver
