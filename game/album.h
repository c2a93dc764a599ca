#pragma once
// The collection album as the settings store keeps it: one flag per toy number and the number
// of the toy that was new most recently; and which album page shows which toy.
#include <string>
#include <string_view>

namespace qv::album {

inline constexpr std::string_view kCurrentKey = "Current";
// The toys that take part in the celebration.
constexpr int kCelebratedFirst = 1;
constexpr int kCelebratedLast = 25;

// "ItemCollected-" + number: 1 once the toy is in the album.
std::string collectedKey(int itemID);
bool isCollected(int itemID);
// Marks the toy collected; true when it was not in the album before.
bool collect(int itemID);
// The album page that shows the toy; numbers from 54 on lead home.
std::string pageFor(int itemID);
// Every toy from kCelebratedFirst to kCelebratedLast is in the album.
bool celebratedSetComplete();

}  // namespace qv::album
