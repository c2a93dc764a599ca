#pragma once
// The offline banner on the child object "QuorvelHouseMultiAd" of the ads manager: one of the
// banner pictures that ship with the app, each advertising one of the publisher's apps, placed
// and scaled like the server banner; a tap opens that app's page on the Google Play web store.
// A set with no pictures, or with fewer links than pictures, draws nothing and answers
// "adNotOK".
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace qv {

class QuorvelHouseAd : public eng::Component {
    ENG_COMPONENT(QuorvelHouseAd, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QuorvelHouseMultiAd";
    // The store's web host, a setting.
    static inline eng::PerRun<std::string> storeWebHost{std::string("https://play.google.com")};

    std::vector<std::shared_ptr<eng::Texture>> bannerAndroid, bannerIOS, bannerWindowsPhone;
    std::vector<std::string> bannerAndroidLink, bannerIOSLink, bannerWindowsPhoneLink;
    std::vector<std::shared_ptr<eng::Texture>> houseAdBanner;
    std::vector<std::string> houseAdBannerLink;
    std::shared_ptr<eng::Texture> singleHouseAdBanner;
    std::string singleHouseAdBannerLink;
    int placement = 7;
    float bannerWidth = 320, bannerHeight = 50;
    bool SimulatePhoneInEditor = true;
    eng::GUIStyle myGuiStyle;
    bool debug = false, printDebugLog = false, printDebugStreamer = false,
         testBannerOnStart = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float myProportion = 0, adX = 0, adY = 0, adBackgroundX = 0, placingx = 0, placingy = 0,
          sWidth = 0, sHeigth = 0;
    eng::Rect rectBanner;
    bool showHouseAdBanner = false;
    float imageHeight = 0, imageWidth = 0;

    void awake() override;
    void start() override;
    void onGUI() override;

    void createBanner();
    void ShowAd() { createBanner(); }
    void RefreshAd() { createBanner(); }
    void RemoveAd() { showHouseAdBanner = false; }
    std::string CheckAd() const { return showHouseAdBanner ? "adOK" : "adNotOK"; }
    void SetPosition(std::string position);
    void goToStore();
    // The set can be shown: at least one picture and a link for each.
    bool usable() const;
    // The store page of the picked app.
    std::string storeLink() const;

private:
    void pick();
    void place();
};

}  // namespace qv
