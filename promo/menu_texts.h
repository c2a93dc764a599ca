#pragma once
// The captions of the quit menu, the resume screen and the social networks screen in the
// device's language, so that a parent reads what each button does. One row per language, every
// slot set; Hindi by the locale's three-letter code "hin"; English for a language without a row.
#include <span>
#include <string_view>

#include "engine/platform/device_profile.h"

namespace qv {

struct MenuTexts {
    eng::SystemLanguage language;
    std::string_view leaveTitle, quit, moreApps, cancel, tapToPlayOn;
};

const MenuTexts& menuTextsFor(eng::SystemLanguage language, std::string_view iso3);
// Every row, English first, Hindi last.
std::span<const MenuTexts> menuLanguages();

}  // namespace qv
