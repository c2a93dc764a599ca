#pragma once
// The full-screen test ad that stands in for an ad's own screen while an interstitial or the
// rewarded video is up: network name, unit id, the reward count-down, and a close button, in
// display pixels (ad_display.h).
// The ads system puts it on an object of its own that lives until the ad closes.
#include "engine/core/component.h"
#include "engine/render/rect.h"

namespace eng::ads {

class AdScreenView : public Component {
    ENG_COMPONENT(AdScreenView, Component)
public:
    // In front of everything the app draws.
    static constexpr int kDepth = -2000000000;
    // The close button: a square in the top right corner, an eighth of the short side (display
    // pixels).
    static Rect closeButton(float screenWidth, float screenHeight);
    void onGUI() override;
};

}  // namespace eng::ads
