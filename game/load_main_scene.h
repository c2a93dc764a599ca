#pragma once
// The home button of the play scene and the album pages: after a toy new to the album it
// opens that toy's album page; otherwise it goes home, after a video ad when the ad
// orchestrator is there.
#include "engine/core/game_object.h"

namespace qv {

namespace navigation {
inline constexpr const char* kAdOrchestrator = "QuorvelVideoAds";
inline constexpr const char* kShowVideoAd = "QuorvelShowVideoAd";
inline constexpr const char* kHome = "home";
}  // namespace navigation

class LoadMianScene : public eng::Component {
    ENG_COMPONENT(LoadMianScene, eng::Component)
public:
    bool isLoadAmbum = false;

    void OnClick();
    // The orchestrator's reply once the ad has ended, whatever the status.
    void QuorvelVideoAdFinished(int videoPlayStatus);

    void start() override;
};

}  // namespace qv
