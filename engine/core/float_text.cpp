/*
 * Writes a float as decimal text that parses back to the same value.
 */
#include "engine/core/float_text.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>

namespace eng {

std::string shortestFloatText(float value) {
    char buffer[32];
#ifdef __cpp_lib_to_chars
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc{} ? std::string(buffer, end) : std::string("0");
#else
    // Nine significant digits tell any two floats apart, so a finite value breaks out by then.
    for (int digits = 1; digits <= 9; ++digits) {
        std::snprintf(buffer, sizeof buffer, "%.*g", digits, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
#endif
}

}  // namespace eng
