/*
 * Runs the life of one SDK banner: creating, loading, showing, hiding, replacing and destroying
 * it. SDK events set the flags error, adOK and adLoaded, and the ads manager polls them through
 * CheckAd, which also replaces the banner after a screen turn or a scene load. Each new banner
 * passes through createNativeBanner, which releases the old one first. Derived classes supply the
 * id, the test request and the names.
 */
#include "adnetworks/network_banner_adapter.h"

#include <algorithm>

#include "adnetworks/banner_age_request.h"
#include "adnetworks/quorvel_ads_manager.h"
#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/render/screen.h"

namespace qv {

ENG_REGISTER(QuorvelNetworkBannerAdapter) {
    b.field("placement", &QuorvelNetworkBannerAdapter::placement)
        .field("bannerCreated", &QuorvelNetworkBannerAdapter::bannerCreated)
        .field("error", &QuorvelNetworkBannerAdapter::error)
        .field("adOK", &QuorvelNetworkBannerAdapter::adOK)
        .field("adLoaded", &QuorvelNetworkBannerAdapter::adLoaded)
        .field("myOrientation", &QuorvelNetworkBannerAdapter::myOrientation)
        .field("previousOrientation", &QuorvelNetworkBannerAdapter::previousOrientation)
        .field("levelWasLoaded", &QuorvelNetworkBannerAdapter::levelWasLoaded)
        .message("ShowAd", &QuorvelNetworkBannerAdapter::ShowAd)
        .message("RemoveAd", &QuorvelNetworkBannerAdapter::RemoveAd)
        .message("RefreshAd", &QuorvelNetworkBannerAdapter::RefreshAd)
        .message("SetPosition", &QuorvelNetworkBannerAdapter::SetPosition);
}

void QuorvelNetworkBannerAdapter::awake() {
    eng::Ref<QuorvelNetworkBannerAdapter> self(this);
    // The handler only sets a flag, and the next CheckAd does the replacing. The reference is
    // tested because the adapter may be gone when a scene loads.
    sceneLoaded_ = eng::Engine::current().scenes().onSceneLoaded([self](eng::Scene&) {
        if (QuorvelNetworkBannerAdapter* adapter = self.get())
            if (adapter->isActiveAndEnabled()) adapter->levelWasLoaded = true;
    });
}

void QuorvelNetworkBannerAdapter::onDestroy() {
    if (sceneLoaded_) eng::Engine::current().scenes().unsubscribe(sceneLoaded_);
    sceneLoaded_ = 0;
    releaseBanner();
}

void QuorvelNetworkBannerAdapter::onApplicationQuit() {
    releaseBanner();
    adLoaded = bannerCreated = false;
}

bool QuorvelNetworkBannerAdapter::nativePlatform() {
    const eng::Platform p = eng::Application::platform();
    return p == eng::Platform::Android || p == eng::Platform::IPhonePlayer;
}

std::string QuorvelNetworkBannerAdapter::currentOrientation() {
    return eng::Screen::height() < eng::Screen::width() ? "Landscape" : "Portrait";
}

void QuorvelNetworkBannerAdapter::debug(const std::string& line) const {
    if (debugOn()) eng::log::info(std::string(network()) + " banner: " + line);
}

// Does nothing without a banner, so it may be called repeatedly. Once the pointer is reset, the
// handlers guarded by current() ignore late events of the old banner.
void QuorvelNetworkBannerAdapter::releaseBanner() {
    if (!bannerView) return;
    bannerView->hide();
    bannerView->destroy();
    bannerView.reset();
}

// A test request replaces the normal one entirely and so carries no age settings.
eng::ads::AdRequest QuorvelNetworkBannerAdapter::request() const {
    if (testMode()) return testRequest();
    eng::ads::AdRequestBuilder builder;
    addBannerAgeSettings(builder, bannerAgeInputNow());
    return builder.build();
}

// On a platform without the SDK banner the error flag makes CheckAd return "error", which lets the
// ads manager move on to the next network.
void QuorvelNetworkBannerAdapter::createBanner() {
    bannerCreated = true;
    adLoaded = false;
    if (nativePlatform())
        createNativeBanner();
    else
        error = true;
}

void QuorvelNetworkBannerAdapter::createNativeBanner() {
    // The banner it replaces would otherwise stay loaded behind the new one and keep raising
    // its events.
    releaseBanner();
    const eng::ads::AdPosition where =
        placement == 0 ? eng::ads::AdPosition::Top : eng::ads::AdPosition::Bottom;
    bannerView = eng::ads::BannerView::create(unitId(), eng::ads::AdSize::SmartBanner, where);
    bannerFormat = eng::ads::AdSize::SmartBanner;
    // Kept for comparing addresses in the handlers and not for access, so it does not prolong the
    // banner's life.
    const eng::ads::BannerView* banner = bannerView.get();
    // Events of a banner that has since been replaced are not this adapter's any more.
    auto current = [this, banner] { return bannerView.get() == banner; };
    bannerView->onAdLoaded.add(this, [this, current] {
        if (!current()) return;
        debug("loaded");
        error = false;
        adOK = true;
        adLoaded = true;
        // The load may finish after the manager has switched to another network. It compares this
        // name with its active banner and hides this one if it came too late.
        if (eng::GameObject* manager = eng::find(QuorvelAdsManager::kObjectName))
            manager->sendMessage("ShouldIBeActive", std::string(network()));
    });
    bannerView->onAdFailedToLoad.add(this, [this, current](std::string message) {
        if (!current()) return;
        debug("failed to load: " + message);
        error = true;
        adLoaded = false;
        // With the view gone and bannerCreated false, the next ShowAd or RefreshAd builds a new
        // banner instead of reusing this one.
        releaseBanner();
        bannerCreated = false;
    });
    bannerView->onAdOpening.add(this, [this, current] {
        if (!current()) return;
        error = false;
        adOK = true;
    });
    bannerView->onAdClosed.add(this, [this] { debug("closed"); });
    bannerView->onAdLeavingApplication.add(this, [this] { debug("leaving the application"); });
    // The handlers are attached before loading starts so that no event of this load is missed. A
    // new banner also settles a pending scene-load replacement, hence the cleared flag.
    bannerView->load(request());
    levelWasLoaded = false;
}

void QuorvelNetworkBannerAdapter::loadNewRequest() {
    if (bannerView) bannerView->load(request());
}

void QuorvelNetworkBannerAdapter::recreate() {
    if (bannerCreated && nativePlatform()) {
        if (bannerView) bannerView->hide();
        createNativeBanner();
    }
    // Cleared here too for the case where nothing was replaced, or CheckAd would come back on each
    // poll.
    levelWasLoaded = false;
}

// An existing banner counts as OK at once and gets a new request, or is replaced if the screen has
// turned since it was last shown or removed. A newly created one stays at adOK = false until its
// loaded or opening event.
void QuorvelNetworkBannerAdapter::ShowAd() {
    myOrientation = currentOrientation();
    error = false;
    if (bannerCreated && nativePlatform() && bannerView) {
        adOK = true;
        if (previousOrientation != myOrientation) {
            bannerView->hide();
            createNativeBanner();
        } else {
            loadNewRequest();
        }
        // Tested again because the failure handler resets bannerView.
        if (bannerView) bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
    previousOrientation = myOrientation;
}

// Hides the banner but keeps it for a later ShowAd. The orientation is noted so that ShowAd can
// tell whether the screen turned in between.
void QuorvelNetworkBannerAdapter::RemoveAd() {
    error = false;
    if (bannerView && nativePlatform()) bannerView->hide();
    adOK = false;
    previousOrientation = currentOrientation();
    myOrientation.clear();
}

void QuorvelNetworkBannerAdapter::RefreshAd() {
    error = false;
    if (bannerCreated && bannerView) {
        adOK = true;
        bannerView->show();
    } else {
        adOK = false;
        createBanner();
    }
}

// More than a query: it may replace the banner. An error returns first, so a failed adapter is not
// rebuilt by polling but waits for a call that clears the flag. Replacing leaves adOK as it was,
// so a banner that was OK still reports "adOK" while its successor loads.
std::string QuorvelNetworkBannerAdapter::CheckAd() {
    if (error) return "error";
    const std::string now = currentOrientation();
    if (myOrientation != now) {
        myOrientation = now;
        recreate();
    } else if (levelWasLoaded) {
        recreate();
    }
    return adOK ? "adOK" : "adNotOK";
}

// "nobanner" hides the view and leaves the placement and the flags alone, and unknown words are
// ignored. A new placement is stored even without a banner, for the next one to be created.
void QuorvelNetworkBannerAdapter::SetPosition(std::string position) {
    if (position == "nobanner") {
        if (bannerView) bannerView->hide();
        return;
    }
    if (position != "top" && position != "bottom") return;
    const int wanted = position == "top" ? 0 : 1;
    if (wanted == placement) return;
    placement = wanted;
    error = false;
    if (bannerCreated && bannerView && nativePlatform()) {
        adOK = true;
        bannerView->hide();
        // The position is handed to the SDK at creation, so moving a banner means making a new
        // one.
        createNativeBanner();
    }
}

void QuorvelNetworkBannerAdapter::onGUI() {
    if (!adOK || !adLoaded) return;
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    eng::GUI::setDepth(-99999999);
    eng::GUI::setColor({1, 1, 1, 0.5f});
    eng::GUIStyle style = eng::GUI::skin().label;
    // The font is 2.5 percent of the shorter side and at least 1. On 1920x1080 that is min(48, 27)
    // = 27, and the label of a bottom banner starts at y = 1080 - 27 - 1 = 1052.
    style.fontSize =
        std::max(1, std::min(static_cast<int>(W * 25 / 1000), static_cast<int>(H * 25 / 1000)));
    style.normal.textColor = {0.9f, 0.9f, 0.9f, 1};
    const float y = placement == 1 ? H - static_cast<float>(style.fontSize) - 1 : 0;
    eng::GUI::label({0, y, 200, 20}, tag(), style);
    drawBehindBanner();
}

}  // namespace qv
