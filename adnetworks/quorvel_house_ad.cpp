/*
 * Shows one randomly picked bundled picture as a banner and opens the matching store page on a
 * tap. awake copies the Android pictures and links into the working lists, so it has to run before
 * createBanner can find a usable set. createBanner checks those lists, then pick chooses a picture
 * with its link, places it and raises showHouseAdBanner, the flag that onGUI and CheckAd read.
 * While it is up, onGUI places and draws the banner at every pass.
 */
#include "adnetworks/quorvel_house_ad.h"

#include <algorithm>

#include "adnetworks/banner_placement.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/render/screen.h"
#include "promo/outward_link.h"

namespace qv {

ENG_REGISTER(QuorvelHouseAd) {
    b.field("bannerAndroid", &QuorvelHouseAd::bannerAndroid)
        .field("bannerAndroidLink", &QuorvelHouseAd::bannerAndroidLink)
        .field("bannerIOS", &QuorvelHouseAd::bannerIOS)
        .field("bannerIOSLink", &QuorvelHouseAd::bannerIOSLink)
        .field("bannerWindowsPhone", &QuorvelHouseAd::bannerWindowsPhone)
        .field("bannerWindowsPhoneLink", &QuorvelHouseAd::bannerWindowsPhoneLink)
        .field("placement", &QuorvelHouseAd::placement)
        .field("bannerWidth", &QuorvelHouseAd::bannerWidth)
        .field("bannerHeight", &QuorvelHouseAd::bannerHeight)
        .field("SimulatePhoneInEditor", &QuorvelHouseAd::SimulatePhoneInEditor)
        .field("myGuiStyle", &QuorvelHouseAd::myGuiStyle)
        .field("debug", &QuorvelHouseAd::debug)
        .field("printDebugLog", &QuorvelHouseAd::printDebugLog)
        .field("printDebugStreamer", &QuorvelHouseAd::printDebugStreamer)
        .field("testBannerOnStart", &QuorvelHouseAd::testBannerOnStart)
        .field("marginOverall", &QuorvelHouseAd::marginOverall)
        .field("marginLeft", &QuorvelHouseAd::marginLeft)
        .field("marginRight", &QuorvelHouseAd::marginRight)
        .field("marginTop", &QuorvelHouseAd::marginTop)
        .field("marginBottom", &QuorvelHouseAd::marginBottom)
        .field("adBackgroundX", &QuorvelHouseAd::adBackgroundX)
        .field("showHouseAdBanner", &QuorvelHouseAd::showHouseAdBanner)
        .message("createBanner", &QuorvelHouseAd::createBanner)
        .message("ShowAd", &QuorvelHouseAd::ShowAd)
        .message("RefreshAd", &QuorvelHouseAd::RefreshAd)
        .message("RemoveAd", &QuorvelHouseAd::RemoveAd)
        .message("SetPosition", &QuorvelHouseAd::SetPosition)
        .message("goToStore", &QuorvelHouseAd::goToStore);
}

void QuorvelHouseAd::awake() {
    houseAdBanner = bannerAndroid;
    houseAdBannerLink = bannerAndroidLink;
}

void QuorvelHouseAd::start() {
    if (testBannerOnStart) createBanner();
    if (!houseAdBanner.empty() && houseAdBanner.front()) {
        imageHeight = static_cast<float>(houseAdBanner.front()->height());
        imageWidth = static_cast<float>(houseAdBanner.front()->width());
    }
}

// One missing or zero-sized picture rejects the whole set, because pick may land on any index.
// Surplus links do no harm: 2 pictures with 3 links pass and the third link is never picked, while
// 3 pictures with 2 links fail.
bool QuorvelHouseAd::usable() const {
    if (houseAdBanner.empty() || houseAdBannerLink.size() < houseAdBanner.size()) return false;
    return std::all_of(houseAdBanner.begin(), houseAdBanner.end(),
                       [](const auto& t) { return t && t->width() > 0 && t->height() > 0; });
}

void QuorvelHouseAd::createBanner() {
    if (!usable()) {
        eng::log::warning("QuorvelHouseAd: " + std::to_string(houseAdBanner.size()) +
                          " pictures and " + std::to_string(houseAdBannerLink.size()) +
                          " links (every picture needs a link): no house banner");
        // Also takes down a banner left by an earlier successful call, so CheckAd answers
        // "adNotOK".
        showHouseAdBanner = false;
        return;
    }
    pick();
}

void QuorvelHouseAd::pick() {
    // start may call createBanner before it has measured the first picture, so the size is filled
    // in here while still unset. The scale is worked out from this size whichever picture is
    // picked.
    if (imageWidth <= 0 || imageHeight <= 0) {
        imageHeight = static_cast<float>(houseAdBanner.front()->height());
        imageWidth = static_cast<float>(houseAdBanner.front()->width());
    }
    // One index serves both lists, which keeps a picture with its own link. It must stay below the
    // picture count: 0 to 2 for three pictures.
    const int i = eng::Engine::current().random().range(0, static_cast<int>(houseAdBanner.size()));
    singleHouseAdBanner = houseAdBanner[static_cast<size_t>(i)];
    singleHouseAdBannerLink = houseAdBannerLink[static_cast<size_t>(i)];
    place();
    showHouseAdBanner = true;
    if (debug || printDebugLog)
        eng::log::info("QuorvelHouseAd: showing " + singleHouseAdBannerLink);
}

void QuorvelHouseAd::place() {
    // onGUI compares the screen with these two saved values to notice a turn, so each placing has
    // to refresh them.
    sWidth = static_cast<float>(eng::Screen::width());
    sHeigth = static_cast<float>(eng::Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    myProportion = eng::Application::isEditor() && SimulatePhoneInEditor
                       ? bannerBaseScale(imageWidth, imageHeight, sWidth, sHeigth)
                       : bannerScale(imageWidth, imageHeight, sWidth, sHeigth, eng::Screen::dpi());
    BannerSpots spots{};
    if (placement >= 0 && placement < 9) spots[static_cast<size_t>(placement)] = true;
    const BannerCorner at =
        bannerCorner(spots, myProportion, bannerWidth, bannerHeight,
                     {marginOverall, marginLeft, marginRight, marginTop, marginBottom}, sWidth,
                     sHeigth, {adX, adY});
    adX = at.x;
    adY = at.y;
    // With the default 320 by 50 and a scale of 2, the banner takes 640 by 100 pixels.
    rectBanner = {adX, adY, bannerWidth * myProportion, bannerHeight * myProportion};
}

// Any other word leaves the placement as it was. A visible banner moves at the next onGUI, which
// places it anew.
void QuorvelHouseAd::SetPosition(std::string position) {
    if (position == "top") placement = 1;
    if (position == "bottom") placement = 7;
}

std::string QuorvelHouseAd::storeLink() const {
    return storeWebHost.get() + "/store/apps/details?id=" + singleHouseAdBannerLink;
}

void QuorvelHouseAd::goToStore() {
    startRoutine(openOutwardLink(storeLink(), "QuorvelHouseAd"));
}

void QuorvelHouseAd::onGUI() {
    if (!showHouseAdBanner || !singleHouseAdBanner) return;
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    // The device was turned: a new pick for the new shape.
    if (W != sWidth || H != sHeigth) pick();
    eng::GUI::setDepth(-90000000);
    place();
    // A copy, so the changes below leave the skin's own label as it is. The font is 2.5% of the
    // shorter side and at least 1: 1080 by 1920 gives min(27, 48) = 27.
    eng::GUIStyle tagStyle = eng::GUI::skin().label;
    tagStyle.fontSize =
        std::max(1, std::min(static_cast<int>(W * 25 / 1000), static_cast<int>(H * 25 / 1000)));
    tagStyle.normal.textColor = {0.9f, 0.9f, 0.9f, 1};
    eng::GUI::setColor({1, 1, 1, 0.5f});
    if (placement == 7)
        eng::GUI::label({0, H - static_cast<float>(tagStyle.fontSize) - 1, 200, 20}, "qha",
                        tagStyle);
    if (placement == 1) eng::GUI::label({0, 0, 200, 20}, "qha", tagStyle);
    myGuiStyle.normal.background = singleHouseAdBanner;
    // The black band comes before the picture so that it lies behind it, reaching 2 pixels above
    // and below. The colour then returns to white so the picture is not darkened.
    eng::GUI::setColor(eng::Color::black());
    eng::GUI::box({adBackgroundX - 5, rectBanner.y - 2, W + 10, rectBanner.height + 4}, "");
    eng::GUI::setColor(eng::Color::white());
    if (eng::GUI::button(rectBanner, "", myGuiStyle)) goToStore();
}

}  // namespace qv
