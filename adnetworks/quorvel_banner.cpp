/*
 * Fetches the publisher's own banner picture, draws it as a button at the chosen place and starts
 * the redirect exchange on a tap; a second component passes a scene's banner placement on to the
 * ads manager. createBanner starts the load routine, whose flags give CheckAd its status and tell
 * onGUI whether to draw. Removal and loading meet in loadingStatus: when it is cleared during a
 * load, the arriving picture stays hidden.
 */
#include "adnetworks/quorvel_banner.h"

#include <algorithm>

#include "adnetworks/quorvel_ads_manager.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/outside_text.h"
#include "engine/render/screen.h"
#include "promo/redirect_exchange.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "services/query_form.h"
#include "services/qv_web.h"

namespace qv {

ENG_REGISTER(QuorvelBanner) {
    b.field("printDebug", &QuorvelBanner::printDebug)
        .field("showTestGUIButtons", &QuorvelBanner::showTestGUIButtons)
        .field("LeftTop", &QuorvelBanner::LeftTop)
        .field("MiddleTop", &QuorvelBanner::MiddleTop)
        .field("RightTop", &QuorvelBanner::RightTop)
        .field("LeftMiddle", &QuorvelBanner::LeftMiddle)
        .field("Middle", &QuorvelBanner::Middle)
        .field("RightMiddle", &QuorvelBanner::RightMiddle)
        .field("LeftBottom", &QuorvelBanner::LeftBottom)
        .field("MiddleBottom", &QuorvelBanner::MiddleBottom)
        .field("RightBottom", &QuorvelBanner::RightBottom)
        .field("marginOverall", &QuorvelBanner::marginOverall)
        .field("marginLeft", &QuorvelBanner::marginLeft)
        .field("marginRight", &QuorvelBanner::marginRight)
        .field("marginTop", &QuorvelBanner::marginTop)
        .field("marginBottom", &QuorvelBanner::marginBottom)
        .field("bannerSizeWidth", &QuorvelBanner::bannerSizeWidth)
        .field("bannerSizeHeight", &QuorvelBanner::bannerSizeHeight)
        .field("SimulatePhoneInEditor", &QuorvelBanner::SimulatePhoneInEditor)
        .field("adBackgroundX", &QuorvelBanner::adBackgroundX)
        .field("myBannerUrlAndroid", &QuorvelBanner::myBannerUrlAndroid)
        .field("myRedirectURLAndroid", &QuorvelBanner::myRedirectURLAndroid)
        .field("setToFront", &QuorvelBanner::setToFront)
        .field("myGuiStyle", &QuorvelBanner::myGuiStyle)
        .field("showBanner", &QuorvelBanner::showBanner)
        .field("error", &QuorvelBanner::error)
        .field("adOK", &QuorvelBanner::adOK)
        .field("loadingStatus", &QuorvelBanner::loadingStatus)
        .message("createBanner", &QuorvelBanner::createBanner)
        .message("ShowAd", &QuorvelBanner::ShowAd)
        .message("RefreshAd", &QuorvelBanner::RefreshAd)
        .message("RemoveAd", &QuorvelBanner::RemoveAd)
        .message("SetPosition", &QuorvelBanner::SetPosition);
}

ENG_REGISTER(QuorvelBannerController) {
    b.field("adPlacement", &QuorvelBannerController::adPlacement)
        .field("DeactivateOnFamilyApp", &QuorvelBannerController::DeactivateOnFamilyApp)
        .message("SetPlacement", &QuorvelBannerController::SetPlacement);
}

void QuorvelBanner::start() {
    sWidth = static_cast<float>(eng::Screen::width());
    sHeigth = static_cast<float>(eng::Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    tempImage = std::make_shared<eng::Texture>(320, 50);
    takeAddresses();
}

// A non-empty field overrides the ad server's address, separately for the picture and for the
// redirect.
void QuorvelBanner::takeAddresses() {
    myBannerUrl =
        myBannerUrlAndroid.empty() ? AdServer::androidUrl(AdScript::houseAds) : myBannerUrlAndroid;
    myRedirectURL = myRedirectURLAndroid.empty() ? AdServer::androidUrl(AdScript::appSpotRedirect)
                                                 : myRedirectURLAndroid;
}

void QuorvelBanner::createBanner() {
    bannerCreated = true;
    // A zero size makes onGUI skip place() until the new picture's size is known; up to then the
    // last rectangle stays in use.
    imageHeight = imageWidth = 0;
    startRoutine(load());
}

void QuorvelBanner::ShowAd() {
    error = adOK = false;
    createBanner();
}

// Unlike ShowAd this keeps adOK, so a banner already reported as good stays so while its
// replacement loads. A failed reload still comes through, because CheckAd tests error first.
void QuorvelBanner::RefreshAd() {
    error = false;
    createBanner();
}

void QuorvelBanner::RemoveAd() {
    error = showBanner = loadingStatus = false;
}

std::string QuorvelBanner::CheckAd() const {
    return error ? "error" : adOK ? "adOK" : "adNotOK";
}

// Any text other than "top" or "bottom" clears all nine places; bannerCorner then returns the
// corner it was given, so the banner stays where it was.
void QuorvelBanner::SetPosition(std::string position) {
    LeftTop = MiddleTop = RightTop = LeftMiddle = Middle = RightMiddle = false;
    LeftBottom = MiddleBottom = RightBottom = false;
    if (position == "top") MiddleTop = true;
    if (position == "bottom") MiddleBottom = true;
}

eng::Routine QuorvelBanner::load() {
    loadingStatus = true;
    if (myBannerUrl.empty()) takeAddresses();  // asked for before it first ran
    eng::WebForm form;
    if (const GlobalVariables* global = GlobalVariables::find())
        addQueryFields(form, global->global_app_query, {QueryValue::AfterFirstEquals});
    form.add("pl", "y");
    eng::Ref<QVWeb> web = QVWeb::Instance();
    web->retrieveImage(myBannerUrl, form, 2, 7, true);
    while (web && !web->status) co_await eng::NextFrame{};
    // The web object can disappear during the wait, which ends the loop and counts as no picture,
    // as does a picture without width or height.
    const bool picture = web && !web->error && web->imageResult && web->imageResult->width() > 0 &&
                         web->imageResult->height() > 0;
    if (!picture) {
        eng::log::info("QuorvelBanner: no banner picture: " +
                       eng::log::outside(web && web->error
                                             ? *web->error
                                             : std::string("the reply held no picture")));
        imageHeight = imageWidth = 0;
        error = true;
    } else {
        myPictureName = web->filename;
        tempImage = web->imageResult;
        tempImage->wrapMode = eng::TextureWrapMode::Clamp;
        tempImage->apply();
        imageHeight = static_cast<float>(tempImage->height());
        imageWidth = static_cast<float>(tempImage->width());
        bannerCreated = true;
        bannerShowed = true;
        // A removal during the wait has set loadingStatus to false, so the picture is kept but not
        // shown. A plain true here would bring a removed banner back on screen.
        showBanner = loadingStatus;
        adOK = true;
        if (printDebug) eng::log::info("QuorvelBanner: showing " + myPictureName);
    }
    if (web) web->destroyInstance();
    loadingStatus = false;
}

BannerSpots QuorvelBanner::spots() const {
    return {LeftTop,     MiddleTop,  RightTop,     LeftMiddle, Middle,
            RightMiddle, LeftBottom, MiddleBottom, RightBottom};
}

// Runs on each GUI pass while the picture's size is known, so a turned or resized screen takes
// effect at once. The scale comes from the picture but is applied to the banner size fields: 320
// by 50 at a proportion of 1.5 fills 480 by 75 pixels. The last corner goes in as the fallback for
// when no place is set.
void QuorvelBanner::place() {
    sWidth = static_cast<float>(eng::Screen::width());
    sHeigth = static_cast<float>(eng::Screen::height());
    placingx = sWidth / 2;
    placingy = sHeigth / 2;
    // Simulating a phone in the editor uses the base scale, without the reduction for physically
    // large screens.
    myProportion = eng::Application::isEditor() && SimulatePhoneInEditor
                       ? bannerBaseScale(imageWidth, imageHeight, sWidth, sHeigth)
                       : bannerScale(imageWidth, imageHeight, sWidth, sHeigth, eng::Screen::dpi());
    const BannerCorner at =
        bannerCorner(spots(), myProportion, bannerSizeWidth, bannerSizeHeight,
                     {marginOverall, marginLeft, marginRight, marginTop, marginBottom}, sWidth,
                     sHeigth, {adX, adY});
    adX = at.x;
    adY = at.y;
    rectBanner = {adX, adY, bannerSizeWidth * myProportion, bannerSizeHeight * myProportion};
}

void QuorvelBanner::onGUI() {
    if (showTestGUIButtons) {
        if (eng::GUI::button({250, 147, 90, 50}, "Hide Banner")) showBanner = false;
        if (eng::GUI::button({250, 200, 90, 50}, "Show Banner")) showBanner = true;
    }
    if (!bannerCreated || !showBanner) return;
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    eng::GUI::setDepth(setToFront);
    eng::GUIStyle tagStyle = eng::GUI::skin().label;
    // A fortieth of the shorter side, but at least 1: a screen of 1080 by 1920 gives 27 and 48, so
    // 27.
    tagStyle.fontSize =
        std::max(1, std::min(static_cast<int>(W * 25 / 1000), static_cast<int>(H * 25 / 1000)));
    tagStyle.normal.textColor = {0.9f, 0.9f, 0.9f, 1};
    eng::GUI::setColor({1, 1, 1, 0.5f});
    if (MiddleBottom)
        eng::GUI::label({0, H - static_cast<float>(tagStyle.fontSize) - 1, 200, 20}, "qvi",
                        tagStyle);
    if (MiddleTop) eng::GUI::label({0, 0, 200, 20}, "qvi", tagStyle);
    if (imageHeight > 0) place();
    myGuiStyle.normal.background = tempImage;
    eng::GUI::setColor(eng::Color::black());
    // The black strip reaches 2 pixels above and below the banner. With adBackgroundX at 0 it runs
    // from -5 to W + 5, so its side edges fall outside the screen.
    eng::GUI::box({adBackgroundX - 5, rectBanner.y - 2, W + 10, rectBanner.height + 4}, "");
    // Without the return to white, the black GUI colour would tint the picture as well.
    eng::GUI::setColor(eng::Color::white());
    // The picture is the button's background, so one call both draws it and catches the tap.
    if (eng::GUI::button(rectBanner, "", myGuiStyle)) {
        bannerShowed = true;
        startRoutine(runRedirectExchange(houseBannerRedirect(myRedirectURL, myPictureName)));
    }
}

void QuorvelBannerController::awake() {
    eng::Ref<QuorvelBannerController> self(this);
    changed_ =
        eng::Engine::current().scenes().onActiveSceneChanged([self](eng::Scene&, eng::Scene&) {
            if (QuorvelBannerController* controller = self.get()) controller->apply();
        });
    const GlobalVariables* global = GlobalVariables::find();
    // A family app overrides the placement set in the scene; a later SetPlacement can still
    // replace it.
    if (global && global->familyApp && DeactivateOnFamilyApp) adPlacement = myPlacement::NoBanner;
}

void QuorvelBannerController::onDestroy() {
    if (changed_) eng::Engine::current().scenes().unsubscribe(changed_);
    changed_ = 0;
}

// An unknown text leaves the placement as it was, yet apply still runs.
void QuorvelBannerController::SetPlacement(std::string adplace) {
    if (adplace == "top") adPlacement = myPlacement::Top;
    if (adplace == "bottom") adPlacement = myPlacement::Bottom;
    if (adplace == "nobanner") adPlacement = myPlacement::NoBanner;
    apply();
}

void QuorvelBannerController::apply() {
    eng::GameObject* object = eng::find(QuorvelAdsManager::kObjectName);
    QuorvelAdsManager* manager = object ? object->getComponent<QuorvelAdsManager>() : nullptr;
    if (!manager) return;
    if (adPlacement == myPlacement::NoBanner) {
        manager->dontShowBannerNow = true;
        manager->setAdapterPositions("nobanner");
        manager->showHouseAdBanner = false;
        manager->checkBanner();
        // Clearing this makes the next running update remove the banners again, even if an earlier
        // hold had already marked them as removed.
        manager->levelNoAds = false;
        return;
    }
    const std::string position = adPlacement == myPlacement::Top ? "top" : "bottom";
    // The positions go in before the hold is lifted, because checkBanner may start a network at
    // once and its banner should be made at the new place. The hold must be off by then, or
    // checkBanner would refuse.
    manager->setAdapterPositions(position);
    if (QuorvelBanner* banner = manager->serverBanner()) banner->SetPosition(position);
    manager->dontShowBannerNow = false;
    // Lets update build the house banner again if the device is offline.
    manager->showHouseAdBanner = false;
    manager->checkBanner();
}

}  // namespace qv
