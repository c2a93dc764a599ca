#pragma once
// The publisher's own network banner on the child object "QuorvelBanner" of the ads manager: a
// picture from the ad server's banner script, drawn by the immediate-mode GUI at one of nine
// places, scaled to the screen and its physical size; a tap resolves its store link through the
// redirect exchange (behind the parental gate). A failed or undecodable picture leaves `error`
// set and draws nothing.
//
// QuorvelBannerController, one in each scene, tells the ads manager whenever its scene becomes
// the active one whether banners show there, at the top or at the bottom.
#include <memory>
#include <string>

#include "adnetworks/banner_placement.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace qv {

class QuorvelBanner : public eng::Component {
    ENG_COMPONENT(QuorvelBanner, eng::Component)
public:
    static constexpr std::string_view kObjectName = "QuorvelBanner";

    bool printDebug = false, showTestGUIButtons = false;
    float placingx = 0, placingy = 0, sWidth = 0, sHeigth = 0;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float bannerSizeWidth = 320, bannerSizeHeight = 50;
    bool SimulatePhoneInEditor = true;
    float myProportion = 0;
    float adX = 0, adY = 0;
    float adBackgroundX = 0;
    std::string myBannerUrl, myRedirectURL;
    std::string myBannerUrlAndroid, myRedirectURLAndroid;  // empty: the ad server's Android host
    std::shared_ptr<eng::Texture> tempImage;
    std::string myPictureName;
    bool bannerCreated = false;
    int setToFront = -1000000;
    eng::Rect rectBanner;
    eng::GUIStyle myGuiStyle;
    bool showBanner = false;
    bool bannerShowed = false;
    bool error = false;
    bool adOK = false;
    float imageHeight = 0, imageWidth = 0;
    bool loadingStatus = false;

    void start() override;
    void onGUI() override;

    void createBanner();
    void ShowAd();
    void RefreshAd();
    void RemoveAd();
    std::string CheckAd() const;
    void SetPosition(std::string position);
    // Places the banner on the current screen from the loaded picture's size.
    void place();

private:
    eng::Routine load();
    void takeAddresses();
    BannerSpots spots() const;
};

enum class myPlacement { Bottom = 0, Top = 1, NoBanner = 2 };

class QuorvelBannerController : public eng::Component {
    ENG_COMPONENT(QuorvelBannerController, eng::Component)
public:
    myPlacement adPlacement = myPlacement::Bottom;
    bool DeactivateOnFamilyApp = false;

    void awake() override;
    void onDestroy() override;

    void SetPlacement(std::string adplace);
    // Tells the ads manager this scene's placement, as when the scene became the active one.
    void apply();

private:
    eng::SubscriptionId changed_ = 0;
};

}  // namespace qv

template <>
struct eng::EnumNames<qv::myPlacement> {
    static constexpr std::array<std::string_view, 3> names{"Bottom", "Top", "NoBanner"};
};
