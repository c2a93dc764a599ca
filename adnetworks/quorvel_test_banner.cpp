/*
 * Draws one fixed picture over a black band and opens one store link when either is tapped. awake
 * finds out whether this copy is the one to keep; if not, removing_ switches off its start, update
 * and onGUI. start works out the rectangles through place, onGUI draws from them at every pass,
 * and update destroys the object when one of three scenes is active.
 */
#include "adnetworks/quorvel_test_banner.h"

#include "adnetworks/banner_placement.h"
#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/render/screen.h"
#include "promo/outward_link.h"

namespace qv {

ENG_REGISTER(QuorvelTestBanner) {
    b.field("houseAdBanner", &QuorvelTestBanner::houseAdBanner)
        .field("myGuiStyle", &QuorvelTestBanner::myGuiStyle)
        .field("LeftTop", &QuorvelTestBanner::LeftTop)
        .field("MiddleTop", &QuorvelTestBanner::MiddleTop)
        .field("RightTop", &QuorvelTestBanner::RightTop)
        .field("LeftMiddle", &QuorvelTestBanner::LeftMiddle)
        .field("Middle", &QuorvelTestBanner::Middle)
        .field("RightMiddle", &QuorvelTestBanner::RightMiddle)
        .field("LeftBottom", &QuorvelTestBanner::LeftBottom)
        .field("MiddleBottom", &QuorvelTestBanner::MiddleBottom)
        .field("RightBottom", &QuorvelTestBanner::RightBottom)
        .field("marginOverall", &QuorvelTestBanner::marginOverall)
        .field("marginLeft", &QuorvelTestBanner::marginLeft)
        .field("marginRight", &QuorvelTestBanner::marginRight)
        .field("marginTop", &QuorvelTestBanner::marginTop)
        .field("marginBottom", &QuorvelTestBanner::marginBottom)
        .field("houseAdBannerSizeWidth", &QuorvelTestBanner::houseAdBannerSizeWidth)
        .field("houseAdBannerSizeHeight", &QuorvelTestBanner::houseAdBannerSizeHeight)
        .field("adBackgroundX", &QuorvelTestBanner::adBackgroundX);
}

void QuorvelTestBanner::awake() {
    removing_ = !eng::keepFirstAcrossScenes(*this);
}

void QuorvelTestBanner::start() {
    if (!removing_) place();
}

// start calls this once and onGUI does not, so changed spots or margins take effect only at
// another call.
void QuorvelTestBanner::place() {
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    // The picture's own size decides the scale; a missing picture or a zero dimension falls back
    // on the configured value. The drawn size still comes from the configured one: 320 by 50 at
    // scale 2 makes 640 by 100.
    const float pw = houseAdBanner && houseAdBanner->width() > 0
                         ? static_cast<float>(houseAdBanner->width())
                         : houseAdBannerSizeWidth;
    const float ph = houseAdBanner && houseAdBanner->height() > 0
                         ? static_cast<float>(houseAdBanner->height())
                         : houseAdBannerSizeHeight;
    myProportion = bannerBaseScale(pw, ph, W, H);
    const BannerSpots spots{LeftTop,     MiddleTop,  RightTop,     LeftMiddle, Middle,
                            RightMiddle, LeftBottom, MiddleBottom, RightBottom};
    const BannerCorner at = bannerCorner(
        spots, myProportion, houseAdBannerSizeWidth, houseAdBannerSizeHeight,
        {marginOverall, marginLeft, marginRight, marginTop, marginBottom}, W, H, {adX, adY});
    adX = at.x;
    adY = at.y;
    // The band follows the banner in the middle and bottom rows and stays at the top otherwise.
    if (LeftMiddle || Middle || RightMiddle || LeftBottom || MiddleBottom || RightBottom)
        adBackgroundY = adY;
    rectIcon = {adX, adY, houseAdBannerSizeWidth * myProportion,
                houseAdBannerSizeHeight * myProportion};
}

void QuorvelTestBanner::update() {
    if (removing_) return;
    const std::string& scene = eng::Engine::current().scenes().activeScene().name();
    // The whole game object goes, along with any other component on it.
    if (scene == "PrePostAd" || scene == "PreAd" || scene == "PreAdPostAd")
        eng::Engine::current().destroy(&gameObject());
}

void QuorvelTestBanner::onGUI() {
    if (removing_ || !houseAdBanner) return;
    eng::GUI::setDepth(-1100000);
    myGuiStyle.normal.background = houseAdBanner;
    const float W = static_cast<float>(eng::Screen::width());
    // Both buttons have to be called at every pass, since the call also draws them. The |= always
    // runs its right side, where || would skip the picture once the band reported a tap.
    // Collecting the result in one flag opens the link once per pass at most.
    bool tapped = false;
    eng::GUI::setColor(eng::Color::black());
    tapped |= eng::GUI::button({adBackgroundX, adBackgroundY - 2, W, rectIcon.height + 4}, "");
    eng::GUI::setColor(eng::Color::white());
    tapped |= eng::GUI::button(rectIcon, "", myGuiStyle);
    if (tapped) startRoutine(openOutwardLink(std::string(kStoreLink), "QuorvelTestBanner"));
}

}  // namespace qv
