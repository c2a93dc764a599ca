#pragma once
// The app's own full-screen ads that came on screen (the house interstitial, the no-connection
// screen), kept for the player's report beside the ads SDK's. Each remembers how many of the
// SDK's ads had come on screen before it, so that the report lists all of them in the order
// they were shown.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace qv {

struct HouseAdShown {
    std::string kind;  // "interstitial", "no-connection screen"
    std::string name;  // the picture's name; empty for the no-connection screen
    std::string ending = "still up";
    bool clicked = false;
    size_t sdkAdsBefore = 0;
};

class HouseAdsShown {
public:
    // The running engine's list; a new engine starts an empty one.
    static HouseAdsShown& current();

    void opened(std::string kind, std::string name);
    // Both apply to the ad on screen, and do nothing when none is.
    void clicked();
    void ended(std::string ending);

    const std::vector<HouseAdShown>& shown() const { return shown_; }

private:
    std::vector<HouseAdShown> shown_;
    bool up_ = false;
};

}  // namespace qv
