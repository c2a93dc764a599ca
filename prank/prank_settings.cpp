/*
 * Reads the toolkit's stored choices and repairs bad values as it goes, so that a bad value is
 * reported once and later reads find a valid one or none. The log text is built before the key is
 * deleted, because it quotes the value still in the store.
 */
#include "prank/prank_settings.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace QuorvelPrank {
namespace {

// The stored value as text for a log line.
std::string shown(std::string_view key) {
    auto text = eng::Engine::current().settings().valueText(key);
    return text ? "'" + *text + "'" : "nothing";
}

// False when the key is present but holds another type than int.
bool readInt(std::string_view key, int& out) {
    // INT_MIN marks a failed read, so a stored INT_MIN counts as not a number too. A missing key
    // returns true but leaves `out` at INT_MIN, so callers must check hasKey() before they use it.
    out = eng::Settings::getInt(key, INT_MIN);
    return out != INT_MIN || !eng::Settings::hasKey(key);
}

}  // namespace

std::string storedChoice(std::string_view key, std::span<const std::string_view> allowed) {
    if (!eng::Settings::hasKey(key)) return {};
    std::string value = eng::Settings::getString(key, "");
    if (std::find(allowed.begin(), allowed.end(), value) != allowed.end()) return value;
    eng::log::warning("QuorvelPrank: " + std::string(key) + " held " + shown(key) +
                      ", not a known choice; reset to the default choice");
    eng::Settings::deleteKey(key);
    return {};
}

int storedPageIndex(int pageMax) {
    // std::clamp needs its upper bound to be no less than its lower one, so a group with no pages
    // counts as having one.
    pageMax = std::max(1, pageMax);
    int page = 1;
    if (!readInt(kItemsPageIndexKey, page)) {
        eng::log::warning("QuorvelPrank: " + std::string(kItemsPageIndexKey) + " held " +
                          shown(kItemsPageIndexKey) + ", not a number; reset to 1");
        eng::Settings::deleteKey(kItemsPageIndexKey);
        eng::Settings::setInt(kItemsPageIndexKey, 1);
        return 1;
    }
    // Without this return, the INT_MIN left by a missing key would be clamped, warned about and
    // written back.
    if (!eng::Settings::hasKey(kItemsPageIndexKey)) return 1;
    // With four pages, a stored 9 becomes 4 and a stored 0 becomes 1.
    int clamped = std::clamp(page, 1, pageMax);
    if (clamped != page) {
        eng::log::warning("QuorvelPrank: " + std::string(kItemsPageIndexKey) + " held " +
                          std::to_string(page) + ", outside 1.." + std::to_string(pageMax) +
                          "; clamped to " + std::to_string(clamped));
        eng::Settings::setInt(kItemsPageIndexKey, clamped);
    }
    return clamped;
}

bool soundsActive() {
    int value = 1;
    bool numeric = readInt(kSoundsActiveKey, value);
    // A missing key means sound is on, and nothing is written for it.
    if (!eng::Settings::hasKey(kSoundsActiveKey)) return true;
    if (numeric && (value == 0 || value == 1)) return value == 1;
    eng::log::warning("QuorvelPrank: " + std::string(kSoundsActiveKey) + " held " +
                      shown(kSoundsActiveKey) + ", neither 0 nor 1; reset to 1");
    eng::Settings::deleteKey(kSoundsActiveKey);
    eng::Settings::setInt(kSoundsActiveKey, 1);
    return true;
}

}  // namespace QuorvelPrank
