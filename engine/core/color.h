/*
 * A plain value type that starts as opaque black; its channels are not clamped, and equality
 * compares the floats exactly.
 */
#pragma once
// A colour with float channels from 0 to 1.
#include <cstdint>

namespace eng {

struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    bool operator==(const Color&) const = default;

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    // Dividing by 255 maps 255 to exactly 1 and 51 to 0.2.
    static constexpr Color rgba8(uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255) {
        return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
    }
};

}  // namespace eng
