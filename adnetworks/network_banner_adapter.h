#pragma once
// What the AdMob and the Ad Exchange banner adapters share: a smart banner of the ads SDK at
// the top or bottom of the screen, requested with the player's age settings, recreated when the
// screen turns or a scene has loaded, and a status for the ads manager ("error", "adOK",
// "adNotOK"). A failed load destroys the SDK banner; the adapter destroys its banner when it is
// destroyed itself (a consent withdrawal releases the ads manager with its children).
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/ads/ads.h"

namespace qv {

class QuorvelNetworkBannerAdapter : public eng::Component {
    ENG_COMPONENT(QuorvelNetworkBannerAdapter, eng::Component)
public:
    int placement = 1;  // 0 top, 1 bottom
    eng::ads::AdSize bannerFormat = eng::ads::AdSize::SmartBanner;
    bool bannerCreated = false;
    std::shared_ptr<eng::ads::BannerView> bannerView;
    bool error = false;
    bool adOK = false;
    bool adLoaded = false;
    std::string myOrientation, previousOrientation;
    bool levelWasLoaded = false;

    void awake() override;
    void onGUI() override;
    void onApplicationQuit() override;
    void onDestroy() override;

    void ShowAd();
    void RemoveAd();
    virtual void RefreshAd();
    std::string CheckAd();
    void SetPosition(std::string position);

    // The ad unit id a new banner is made with.
    virtual std::string unitId() const = 0;
    // "Landscape" when the screen is wider than high, else "Portrait".
    static std::string currentOrientation();

protected:
    // "admob" or "adx": the name the ads manager knows the network by.
    virtual std::string_view network() const = 0;
    virtual std::string_view tag() const = 0;
    virtual bool debugOn() const = 0;
    // The request outside test mode carries the age settings; each network has its own test form.
    virtual eng::ads::AdRequest testRequest() const = 0;
    virtual bool testMode() const = 0;
    virtual void drawBehindBanner() {}

    void createBanner();
    void loadNewRequest();
    eng::ads::AdRequest request() const;
    void debug(const std::string& line) const;
    static bool nativePlatform();

private:
    void createNativeBanner();
    void recreate();
    void releaseBanner();

    eng::SubscriptionId sceneLoaded_ = 0;
};

}  // namespace qv
