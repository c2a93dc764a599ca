#pragma once
// The album overview's page labels in the device's language: the page's name (the album page's
// scene name, such as "Horse 31 - 36") with its kind of toy said in that language and its toy
// numbers kept. A language without a row, or a name that is not one of the album's, keeps the
// name as it is; Hindi is found by the locale's three-letter code "hin".
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "engine/platform/device_profile.h"

namespace qv {

// The kinds of toy of the album's pages, in the order of kAlbumKinds.
inline constexpr std::array<std::string_view, 6> kAlbumKinds = {"Cat",   "Human", "Horse",
                                                                "T-Rex", "Diano", "Cat And Dog"};

struct AlbumLabels {
    eng::SystemLanguage language;
    std::array<std::string_view, 6> kinds;  // by kAlbumKinds
};

std::string albumLabel(std::string_view pageName, eng::SystemLanguage language,
                       std::string_view iso3);
// Every row, Hindi (marked Unknown) last.
std::span<const AlbumLabels> albumLabelLanguages();

}  // namespace qv
