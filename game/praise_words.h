#pragma once
// The cheering words of the play scene in the device's language: five for the foil coming off,
// five for the egg splitting, five for the toy. A language without a row keeps the words the
// scene gives; Hindi is found by the locale's three-letter code "hin".
#include <array>
#include <span>
#include <string_view>

#include "engine/platform/device_profile.h"

namespace qv {

enum class PraiseStage { FoilOff, Split, Toy };

struct PraiseWords {
    eng::SystemLanguage language;
    std::array<std::array<std::string_view, 5>, 3> stages;  // by PraiseStage
};

// Null for a language without a row.
const PraiseWords* praiseWordsFor(eng::SystemLanguage language, std::string_view iso3);
// Every row, English first, Hindi (marked Unknown) last.
std::span<const PraiseWords> praiseLanguages();

}  // namespace qv
