#pragma once
// Version information of the start-up scene: the framework's and its plug-ins' versions, sent as
// the version block of the app query ("vaqv=...&vaam=...&vaqvva=...&vawa=...&vagps=...").
#include <string>

#include "engine/core/game_object.h"

namespace qv {

class About : public eng::Component {
    ENG_COMPONENT(About, eng::Component)
public:
    static constexpr float kLeastPatchVersion = 145.4f;

    float verQuorvel = 145.4f;
    std::string verAdmobAndroidIOS = "AdMob 18.2.0 / GoogleAds 4.0.0 / Analytics 6.6.0";
    std::string verQuorvelVideoAd = "1.2.1";
    std::string verWindowsAds = "2016.01.05";
    std::string verGooglePlayServices = "18.2.0";
    std::string alltogether;
    std::string fillAllCodes;

    // Builds the version block.
    void awake() override;
    // The larger of verQuorvel and 145.4.
    float patchVersion() const;
    // ".", "/", "-", " " and "_" removed.
    static std::string clean(const std::string& text);
};

}  // namespace qv
