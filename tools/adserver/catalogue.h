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
    std::string_view name;  // as its pictures show it
    Colour light, dark, accent;
};

inline constexpr std::array<PromotedApp, 3> kCatalogue{{
    {"com.quorvel.dinoeggs", "Dino Eggs", {170, 240, 120}, {30, 140, 70}, {255, 210, 40}},
    {"com.quorvel.unicornpets", "Unicorn Pets", {255, 190, 230}, {150, 60, 190}, {120, 220, 255}},
    {"com.quorvel.pirateships", "Pirate Ships", {130, 210, 255}, {20, 70, 170}, {255, 140, 40}},
}};

}  // namespace adserver
