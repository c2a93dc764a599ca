#pragma once
// The shortest text that reads back as the same float ("0.1", "1e+20"): std::to_chars where the
// standard library has it for floating point; libc++ 14 (the web toolchain's) lacks it, and
// there the shortest %g precision that reads back stands in (the same digits, and the same form
// for the values an app query holds).
#include <string>

namespace eng {

std::string shortestFloatText(float value);

}  // namespace eng
