#pragma once
// Banners held off while a dialog is up: the ads manager on "QuorvelAdsManager" is met by name,
// its banner switch `dontShowBannerNow` through its registered field and its ads through the
// "deactivateAds" and "activateAds" messages, so that this needs none of its headers. Without
// the object every step does nothing.
#include <optional>

namespace qv {

class AdsManagerHold {
public:
    // Remembers the banner switch and deactivates the ads.
    void hold();
    // Activates the ads again.
    void activateAds();
    // Gives the banner switch back as it was at hold().
    void restoreBannerSwitch();

private:
    std::optional<bool> saved_;
};

}  // namespace qv
