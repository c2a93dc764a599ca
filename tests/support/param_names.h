#pragma once
// Names of parameterised tests (gtest's name generator), so that a test is listed by what its
// case varies ("Suite/Test.Case/SlowPhone"), never by a dump of its parameter's bytes.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace eng::test {

// A test name from free words: letters and digits are kept and each word after the first
// starts in capitals ("parent missing" -> "parentMissing"); nothing else survives. An empty
// result is "Case".
inline std::string testName(std::string_view words) {
    std::string out;
    bool wordStart = false;
    for (unsigned char c : words) {
        if (c < 0x80 && std::isalnum(c)) {
            out += static_cast<char>(wordStart && !out.empty() ? std::toupper(c) : c);
            wordStart = false;
        } else {
            wordStart = true;
        }
    }
    return out.empty() ? "Case" : out;
}

// The same with the case's place after it, for words that may repeat or say nothing in ASCII.
inline std::string numberedTestName(std::string_view words, size_t index) {
    return testName(words) + std::to_string(index);
}

}  // namespace eng::test
