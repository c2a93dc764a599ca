/*
 * Draws each visible banner with immediate-mode GUI calls and hands taps back to the ads system.
 * Depth and matrix are set once, then each banner is laid out in display pixels: band, labels, and
 * a button over the whole. The banner list is fetched anew on each call.
 */
#include "engine/platform/ads/ad_banner_view.h"

#include <algorithm>
#include <string>

#include "engine/gui/gui.h"
#include "engine/platform/ads/ad_display.h"
#include "engine/platform/ads/ads_system.h"

namespace eng::ads {

ENG_REGISTER(AdBannerView) {}

void AdBannerView::onGUI() {
    auto* system = AdsSystem::find();
    // A full-screen ad covers the banners: they neither show nor take taps while it is up.
    if (!system || system->shownAd()) return;
    GUI::setDepth(kDepth);
    GUI::setMatrix(displayToGui());
    for (const BannerScreen& b : system->visibleBanners()) {
        const Rect& r = b.rect;
        const float border = std::max(1.f, r.height / 25);
        GUI::setColor({0.55f, 0.55f, 0.55f, 1});
        GUI::drawTexture(r, white_);
        GUI::setColor(Color::white());
        // Covers the grey band except for its edge, which is left as the border: 2 pixels at
        // height 50.
        GUI::drawTexture({r.x + border, r.y + border, r.width - 2 * border, r.height - 2 * border},
                         white_);

        GUIStyle style = GUI::skin().label;
        style.normal.textColor = {0.15f, 0.15f, 0.15f, 1};
        style.alignment = TextAnchor::MiddleCenter;
        style.padding = border;
        // The smaller limit wins: a 320 by 50 banner gives min(15, 14.5), so 14, and the unit id
        // below gets 9.
        style.fontSize = static_cast<int>(std::max(8.f, std::min(r.height * 0.3f, r.width / 22)));
        GUI::label({r.x, r.y, r.width, r.height * 0.55f}, "Test Ad  " + b.size.describe(), style);
        style.fontSize = static_cast<int>(std::max(7.f, style.fontSize * 0.7f));
        style.normal.textColor = {0.35f, 0.35f, 0.35f, 1};
        GUI::label({r.x, r.y + r.height * 0.5f, r.width, r.height * 0.45f}, b.unitId, style);

        // The whole banner takes the tap; drawn with alpha 0, it is seen through.
        GUI::setColor({1, 1, 1, 0});
        if (GUI::button(r, "")) {
            // The entry does not own the banner, so a tap counts only if it still exists.
            if (auto banner = b.banner.lock()) system->clickBanner(*banner);
        }
    }
}

}  // namespace eng::ads
