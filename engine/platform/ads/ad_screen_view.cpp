/*
 * Draws the full-screen test ad through the GUI while the ads system reports one as shown. Each
 * GUI call asks the system afresh, so the view keeps no ad state, and the close button only tells
 * the system to close the ad.
 */
#include "engine/platform/ads/ad_screen_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/gui/gui.h"
#include "engine/platform/ads/ad_display.h"
#include "engine/platform/ads/ads_system.h"

namespace eng::ads {

ENG_REGISTER(AdScreenView) {}

void AdScreenView::onGUI() {
    auto* system = AdsSystem::find();
    auto shown = system ? system->shownAd() : std::nullopt;
    if (!shown) return;
    const AdDisplay display = AdDisplay::current();
    const float w = static_cast<float>(display.width), h = static_cast<float>(display.height);
    GUI::setDepth(kDepth);
    // From here on coordinates are display pixels, whatever the render resolution.
    GUI::setMatrix(displayToGui());
    GUI::setColor(Color::white());
    GUI::box({0, 0, w, h}, "");
    std::string text = "Test Ad\n" + shown->network + "\n" + shown->unitId;
    if (shown->kind == AdKind::RewardedVideo) {
        double left =
            AdsSystem::kRewardedLengthSeconds - (Engine::current().clock().now() - shown->shownAt);
        // Rounded up, so 4.2 seconds left reads as 5; the clamp keeps it at 0 until the reward is
        // flagged as granted.
        text += shown->rewardGranted
                    ? "\nReward granted"
                    : "\nReward in " +
                          std::to_string(static_cast<int>(std::ceil(std::max(0.0, left)))) + " s";
    }
    GUIStyle style = GUI::skin().label;
    style.alignment = TextAnchor::MiddleCenter;
    style.wordWrap = true;
    style.fontSize = static_cast<int>(std::max(16.f, std::min(w, h) / 20));
    GUI::label({0, h * 0.3f, w, h * 0.4f}, text, style);
    const Rect close = closeButton(w, h);
    GUIStyle closeStyle = GUI::skin().button;
    closeStyle.alignment = TextAnchor::MiddleCenter;
    closeStyle.fontSize = static_cast<int>(close.height * 0.5f);
    // The system can't be null here, since an ad was found through it.
    if (GUI::button(close, "X", closeStyle)) system->closeShownAd();
}

// On a 1080 by 1920 display the side is 135, with gaps of 33.75 to the top and right edges.
Rect AdScreenView::closeButton(float screenWidth, float screenHeight) {
    const float size = std::max(48.f, std::min(screenWidth, screenHeight) / 8);
    return {screenWidth - size * 1.25f, size * 0.25f, size, size};
}

}  // namespace eng::ads
