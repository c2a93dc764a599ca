#pragma once
// Data files for the scenes: each egg skin's toy list, the toy catalogue with every file of a
// toy, the cheering messages and the music lists.
#include <string>
#include <vector>

namespace contentgen {

inline constexpr int kToysPerEgg = 6;

// Toy numbers of each of the 25 skins; together they hold every number 1..54.
std::vector<std::vector<int>> eggToyLists();

std::string eggToysJson();
std::string toyCatalogueJson();
std::string messagesJson();
std::string musicListsJson();

}  // namespace contentgen
