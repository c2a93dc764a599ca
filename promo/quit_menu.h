#pragma once
// The quit menu: the back key in a game screen shows a picture with three choices (quit, more
// apps, cancel), and every pause or resume of the app shows a tap-to-continue screen, so that a
// game never runs on unseen. While a screen is up the game's time stands still and, with
// `rayban`, a plate in front of the camera catches every touch meant for the game. "quit" loads
// the start-up scene, whose post-ad pass ends the app, unless the rating prompt on "Rate It
// Automatic" takes the quit over and calls rateWaitLoadScene when it closes.
//
// Others meet it by name: the ad dispatch switches "Quit Menu" off around ads and sends it
// "doNotShowResume" first; the permission request sets the `doNotShowResume` field.
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/texture.h"
#include "promo/menu_screen.h"

namespace qv {

class quitMenu : public eng::Component {
    ENG_COMPONENT(quitMenu, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Quit Menu";
    static constexpr std::string_view kPlateName = "RayBan Object (Quit Menu)";

    std::shared_ptr<eng::Texture> imageBackground, imageBackgroundResume;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float imageSizeLandscape = 1, imageSizePortrait = 1;
    bool SimulatePhoneInEditor = true;
    int gotoQuitLevel = 0;
    bool rayban = false;
    float raybanDistance = 5;
    bool timeFreeze = true;
    int setToFront = -2000000;
    // How the captions over the pictures' buttons look; the font size follows the picture.
    eng::GUIStyle captionStyle = menuCaptionStyle();

    bool quitActive = false;
    bool resumeActive = false;
    bool doNotShowResume = false;
    bool doNotCheckKey = false;
    bool setTimeFreeze = false;
    bool amActive = false;
    bool rateDone = false;

    void onEnable() override;
    void update() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // The rating prompt's end of a quit: the quit scene after `time` real seconds, once.
    void rateWaitLoadScene(float time);
    void waitLoadScene(float time);
    // The message the ad dispatch sends before it switches the menu off.
    void setDoNotShowResume(bool on) { doNotShowResume = on; }

    // This frame's picture rectangle and scale.
    const MenuLayout& layout() const { return layout_; }
    // Where a button sits, in picture units.
    static constexpr eng::Rect kQuitButton{8, 68, 80, 56}, kMoreButton{88, 68, 80, 56},
        kCancelButton{168, 68, 81, 56}, kResumeButton{49, 56, 154, 51};

private:
    // Up as a full-screen menu while the quit menu or the resume screen shows.
    void showAsMenu();
    void computeLayout();
    eng::Routine openCheck();
    eng::Routine rateWait(float time);
    eng::Routine loadAfter(float time);
    void drawQuitMenu();
    void drawResumeScreen();
    void caption(const eng::Rect& unitRect, std::string_view text, bool belowSymbol);
    float pictureUnitsWide() const;
    void releaseHold();
    void resume();
    void onQuit();
    void onMore();
    void onCancel();

    MenuLayout layout_;
    MenuHold hold_{std::string(kPlateName)};
    bool laidOut_ = false;
};

}  // namespace qv
