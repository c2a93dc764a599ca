/*
 * Keeps the album as integer flags in the settings, all reached through the key that collectedKey
 * builds, so changing that text would orphan the toys already saved.
 */
#include "game/album.h"

#include "engine/core/settings.h"

namespace qv::album {

std::string collectedKey(int itemID) {
    return "ItemCollected-" + std::to_string(itemID);
}

bool isCollected(int itemID) {
    return eng::Settings::getInt(collectedKey(itemID), 0) == 1;
}

// The old flag has to be read before the write, or no toy would ever count as new.
bool collect(int itemID) {
    const bool wasNew = eng::Settings::getInt(collectedKey(itemID), 0) == 0;
    eng::Settings::setInt(collectedKey(itemID), 1);
    return wasNew;
}

// The first upper bound that holds wins: 13 fails 12 and passes 18, giving "Human 13 - 18".
std::string pageFor(int itemID) {
    if (itemID <= 6) return "Cat 1 - 6";
    if (itemID <= 12) return "Human 7 - 12";
    if (itemID <= 18) return "Human 13 - 18";
    if (itemID <= 24) return "Human 19 - 24";
    if (itemID <= 30) return "Human 25 - 30";
    if (itemID <= 36) return "Horse 31 - 36";
    if (itemID <= 42) return "T-Rex 37 - 42";
    if (itemID <= 48) return "Diano 43 - 48";
    // The last page is named for 54 but the toy 54 itself leads home.
    if (itemID <= 53) return "Cat And Dog 49 - 54";
    return "home";
}

bool celebratedSetComplete() {
    for (int n = kCelebratedFirst; n <= kCelebratedLast; ++n)
        if (eng::Settings::getInt(collectedKey(n), 0) == 0) return false;
    return true;
}

}  // namespace qv::album
