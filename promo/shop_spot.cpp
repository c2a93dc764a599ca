/*
 * Loads shop promotion pictures in repeated cycles and shows them in a canvas image. A cycle
 * leaves its result in `picture_` and `fileName_` and clears `setShopSpot`; onGUI then hands the
 * picture to the element once, sets that mark again and starts the next cycle when it is due. A
 * tap sends `fileName_` through the redirect exchange, with `loading_` as the spinner.
 */
#include "promo/shop_spot.h"

#include "engine/core/log.h"
#include "engine/core/persistent_object.h"
#include "engine/gui/gui.h"
#include "engine/platform/analytics.h"
#include "promo/redirect_exchange.h"
#include "promo/spot_pictures.h"
#include "services/ad_server.h"

namespace qv {

ENG_REGISTER(shopSpotPreDownload) {
    b.field("debugOn", &shopSpotPreDownload::debugOn);
}

ENG_REGISTER(shopSpot) {
    b.field("shopSpotButton", &shopSpot::shopSpotButton)
        .field("color_r", &shopSpot::color_r)
        .field("color_g", &shopSpot::color_g)
        .field("color_b", &shopSpot::color_b)
        .field("color_a", &shopSpot::color_a)
        .field("waitTimeNextReload", &shopSpot::waitTimeNextReload)
        .field("setToFront", &shopSpot::setToFront)
        .field("DeactivateOnFamilyApp", &shopSpot::DeactivateOnFamilyApp)
        .field("debugOn", &shopSpot::debugOn)
        .field("loadImage", &shopSpot::loadImage)
        .field("backgroundTexture", &shopSpot::backgroundTexture)
        .message("click", &shopSpot::click);
}

void shopSpotPreDownload::awake() {
    eng::keepFirstAcrossScenes(*this);
}

void shopSpotPreDownload::onEnable() {
    // The object is kept across scenes and may be enabled again; the download still starts only
    // once.
    if (started_) return;
    started_ = true;
    startRoutine(runSpotPreDownload(*this, shopSpotKind(), debugOn));
}

void shopSpot::awake() {
    if (shopSpotButton) {
        shopSpotButton->color = eng::Color{color_r, color_g, color_b, 0};
        shopSpotButton->gameObject().setActive(false);
    }
    // Has to run before onEnable, which passes `shopSpotActive` on to `cycle_.starts`.
    if (cycle_.adopt(shopSpotKind(), name(), waitTimeNextReload)) shopSpotActive = true;
}

void shopSpot::onEnable() {
    if (!firstEnable_) return;
    firstEnable_ = false;
    if (cycle_.starts(shopSpotKind(), *this, DeactivateOnFamilyApp, shopSpotActive))
        startRoutine(cycle());
}

void shopSpot::onApplicationPause(bool paused) {
    // Coming back to the app ends a spinner left from the tap that led out of it.
    if (!paused) loading_.loading = false;
}

void shopSpot::click() {
    // Until a first picture has been taken over there is no item to ask the server about.
    if (fileName_.empty()) return;
    RedirectRequest request =
        shopSpotRedirect(AdServer::androidUrl(AdScript::shopSpotRedirect), fileName_, debugOn);
    // The spinner is for the fetch: a gate closed before it leaves nothing behind.
    request.onGateAnswered = [this](const OutwardLink& gate) {
        if (gate.passed()) loading_.start();
    };
    startRoutine(runRedirectExchange(std::move(request)));
}

eng::Routine shopSpot::cycle() {
    const SpotKind& kind = shopSpotKind();
    const eng::WebForm form = spotForm(false);
    co_await eng::WaitRealSeconds{2};
    eng::Analytics::logEvent("shopspot", "shopspot", "show");
    // Shared with the choosing routine, which fills it across its own waits; it is read only after
    // that routine has ended.
    auto choice = std::make_shared<SpotChoice>();
    co_await startRoutine(chooseSpotPicture(*this, kind, form, cycle_, debugOn, choice));
    if (!choice->listed) co_return;
    const std::string& fileName = choice->fileName;
    std::shared_ptr<eng::Texture> shown = choice->picture;
    if (!shown) {
        // The element keeps the previous picture and its file name, so a tap still leads to
        // the app that is shown.
        if (debugOn) eng::log::info("Shopspot: no picture for " + fileName);
        co_return;
    }
    // Both change with no wait between them, so name and picture belong to the same cycle.
    picture_ = std::move(shown);
    fileName_ = fileName;
    shopSpotShow = true;
    setShopSpot = false;
}

void shopSpot::onGUI() {
    const bool drawing = !eng::GUI::isLayoutPass();
    if (shopSpotShow && !setShopSpot && shopSpotButton && drawing) {
        shopSpotButton->gameObject().setActive(true);
        shopSpotButton->texture = picture_;
        shopSpotButton->color = eng::Color{color_r, color_g, color_b, 1};
        setShopSpot = true;
    }
    // A reload needs a first picture already shown and no spinner running.
    if (shopSpotShow && !loading_.loading && drawing && cycle_.dueAgain()) startRoutine(cycle());
    if (loading_.loading) loading_.draw(loadImage, backgroundTexture, setToFront);
}

}  // namespace qv
