#pragma once
// The app spot: a small pulsing icon of another of the publisher's apps, drawn by the
// immediate-mode GUI over a game screen. The server's list is picked from at random, weighted
// to its head; a new pick follows after the server's period; a tap resolves the store link
// through the redirect exchange (behind the parental gate) while a spinner turns. The
// persistent appSpotPreDownload fetches the list and its pictures once per run so that later
// spots show a picture without the network.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"
#include "promo/spot_loading.h"
#include "promo/spot_pictures.h"

namespace qv {

class appSpotPreDownload : public eng::Component {
    ENG_COMPONENT(appSpotPreDownload, eng::Component)
public:
    bool debugOn = false;
    void awake() override;
    void onEnable() override;

private:
    bool started_ = false;
};

class appSpot : public eng::Component {
    ENG_COMPONENT(appSpot, eng::Component)
public:
    static constexpr std::string_view kObjectName = "App Spot Android";

    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float iconSize = 20;
    bool SimulatePhoneInEditor = true;
    bool IconPulseON = true;
    float IconPulseSize = 2;
    float PulseChangeTime = 0.05f;
    int growPerFrame = 1;
    bool IconGrowLoadON = true;
    float waitTimeNextReload = 300;
    int setToFront = -1000000;
    bool DeactivateOnFamilyApp = false;
    bool debugOn = false;
    std::shared_ptr<eng::Texture> loadImage, backgroundTexture;
    eng::GUIStyle myGuiStyle;

    bool appSpotActive = false;
    bool appSpotShow = false;

    void awake() override;
    void onEnable() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // What the spot shows now; null while the icon is hidden.
    const std::shared_ptr<eng::Texture>& picture() const { return picture_; }
    const std::string& pictureFileName() const { return fileName_; }
    bool loading() const { return loading_.loading; }
    // Where the icon sits this frame, in GUI pixels (top-left origin), before the pulse.
    eng::Rect iconRect() const;
    // The side before the screen's scale, from iconSize and the screen's diagonal.
    static float iconSide(float iconSize, int width, int height, float dpi);

private:
    eng::Routine cycle();
    void draw();
    void tap();

    std::string redirectUrl_;
    SpotCycle cycle_;
    bool firstEnable_ = true;
    std::shared_ptr<eng::Texture> picture_;
    std::string fileName_;
    bool growing_ = false;
    float grow_ = 0;
    float pulse_ = 0;
    bool pulseUp_ = true;
    double nextPulse_ = 0;
    SpotLoading loading_;
};

}  // namespace qv
