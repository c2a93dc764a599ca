#pragma once
// The social networks: a small icon on a game screen opens a screen with the publisher's
// Facebook page, Twitter page and YouTube channel, a more-apps button and cancel. While the
// screen is up the game's time stands still, touches on the game can be blocked and the quit
// menu stays closed, as for the quit menu. Every link leaves the app only after the parental
// gate; the three pages' addresses are settings of the build.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/texture.h"
#include "promo/menu_screen.h"

namespace qv {

class socialNetworksIcon : public eng::Component {
    ENG_COMPONENT(socialNetworksIcon, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Social Networks";

    std::shared_ptr<eng::Texture> facebookIcon;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float iconSize = 20;
    bool SimulatePhoneInEditor = true;
    int setToFront = -1000000;
    bool DeactivateOnFamilyApp = false;
    eng::GUIStyle myGuiStyle;

    void onEnable() override;
    void onGUI() override;
    // For a scene button: the page in the Facebook app, then its web address (the page of the
    // "Social Networks Menu"), after the parental gate.
    void OpenFacebookPage();

    // Where the icon sits this frame, in GUI pixels (top-left origin).
    eng::Rect iconRect() const;

private:
    eng::Routine openFacebook(std::string page);
    int iconWidth_ = 0, iconHeight_ = 0;
    bool firstEnable_ = true;
};

class socialNetworks : public eng::Component {
    ENG_COMPONENT(socialNetworks, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Social Networks Menu";
    static constexpr std::string_view kPlateName = "RayBan Object (Social Menu)";

    std::shared_ptr<eng::Texture> imageBackground;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float imageSizeLandscape = 1, imageSizePortrait = 1;
    bool SimulatePhoneInEditor = true;
    bool rayban = false;
    float raybanDistance = 5;
    bool timeFreeze = true;
    int setToFront = -1500000;
    // The publisher's pages, settings of the build.
    std::string facebookPage = "https://www.facebook.com/quorvel";
    std::string twitterPage = "https://twitter.com/quorvel";
    std::string youtubePage = "https://www.youtube.com/user/quorvel";
    // How the captions over the picture's buttons look; the font size follows the picture.
    eng::GUIStyle captionStyle = menuCaptionStyle();

    bool socialActive = false;
    bool fistTime = false;
    bool setTimeFreeze = false;
    bool amActive = false;

    void awake() override;
    void onEnable() override;
    void update() override;
    void onGUI() override;

    const MenuLayout& layout() const { return layout_; }
    static constexpr eng::Rect kFacebookButton{8, 7, 80, 56}, kTwitterButton{88, 7, 80, 56},
        kYoutubeButton{8, 68, 80, 56}, kMoreButton{88, 68, 80, 56}, kCancelButton{168, 68, 81, 56};

private:
    void computeLayout();
    void releaseHold();
    void close();
    void openPage(std::string_view event, const std::string& url);
    eng::Routine closeLater();

    MenuLayout layout_;
    MenuHold hold_{std::string(kPlateName)};
    int width_ = 0, height_ = 0;
    float scale_ = 1;
};

// True when the object "Social Networks Menu" exists and its screen is shown.
bool socialScreenShown();

}  // namespace qv
