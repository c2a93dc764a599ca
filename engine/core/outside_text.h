#pragma once
// Text from outside (a server's reply, a link, a file's content) as it may stand in a log line:
// control characters and backslashes written as escapes ("\r", "\n", "\x1b", "\\"), and cut
// after `limit` bytes with the length left out said, so that no reply can forge a line, move
// the terminal or flood the log. The log passes every line it writes through it too, uncut.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng::log {

inline constexpr size_t kOutsideTextLimit = 200;
std::string outside(std::string_view text, size_t limit = kOutsideTextLimit);

}  // namespace eng::log
