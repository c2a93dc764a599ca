#pragma once
// The album overview's page labels in the device's language: the page's name (the album page's
// scene name, such as "Horse 31 - 36") with its kind of toy said in that language and its toy
// numbers kept. English first; a language without a row takes the English labels, and a name
// that is not one of the album's stays as it is.
#include <array>
#include <string>
#include <string_view>

#include "engine/platform/text_table.h"

namespace qv {

// The kinds of toy of the album's pages as the page scenes name them, in the order of AlbumKind.
inline constexpr std::array<std::string_view, 6> kAlbumKinds = {"Cat",   "Human", "Horse",
                                                                "T-Rex", "Diano", "Cat And Dog"};

enum class AlbumKind { Cat, Human, Horse, TRex, Dino, CatAndDog, Count };

std::string albumLabel(std::string_view pageName, eng::SystemLanguage language,
                       std::string_view iso3);
const eng::TextTable<AlbumKind>& albumLabels();

}  // namespace qv
