#pragma once
// The grown-up's question of the parental gate: three digits to tap on a number pad, written
// out in words in the device's language, so that a child who does not read yet cannot answer
// it and a parent answers in a few seconds. A new question is drawn each time the gate asks.
#include <array>
#include <string>
#include <string_view>

#include "engine/platform/text_table.h"

namespace qv {

struct GateQuestion {
    std::array<int, 3> digits{};  // 1 to 9, in the order to tap
};

// The prompt, the digits one to nine in words, and what goes between the digits.
enum class GateText {
    Prompt,
    One,
    Two,
    Three,
    Four,
    Five,
    Six,
    Seven,
    Eight,
    Nine,
    Separator,
    Count
};
const eng::TextTable<GateText>& gateTexts();

// Three digits from the engine's random source, no digit twice.
GateQuestion drawGateQuestion();

// "For grown-ups: tap the numbers" and the digits in words, in `language` (the Hindi texts for
// `iso3` "hin"; English for a language without texts).
std::string gateQuestionText(const GateQuestion& question, eng::SystemLanguage language,
                             std::string_view iso3);

}  // namespace qv
