#pragma once
// FNV-1a, used to look up message and field names without comparing strings first.
#include <cstdint>
#include <string_view>

namespace eng {

constexpr uint32_t hashName(std::string_view text) {
    uint32_t h = 2166136261u;
    for (char c : text) {
        h ^= static_cast<uint8_t>(c);
        h *= 16777619u;
    }
    return h;
}

}  // namespace eng
