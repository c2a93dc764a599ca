#pragma once
// The shop spot: the app spot's twin for the publisher's shop promotions. It hands its picture
// to a picture element of the scene's canvas, whose button calls `click`; it has no placement
// or animation of its own. The element stays hidden until the first picture is ready; a cycle
// that finds no picture leaves it showing the previous one, whose file name a tap still sends.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"
#include "engine/render/texture.h"
#include "promo/spot_loading.h"
#include "promo/spot_pictures.h"

namespace qv {

class shopSpotPreDownload : public eng::Component {
    ENG_COMPONENT(shopSpotPreDownload, eng::Component)
public:
    bool debugOn = false;
    void awake() override;
    void onEnable() override;

private:
    bool started_ = false;
};

class shopSpot : public eng::Component {
    ENG_COMPONENT(shopSpot, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Shop Spot Android";

    eng::Ref<eng::Image> shopSpotButton;
    float color_r = 1, color_g = 1, color_b = 1, color_a = 1;
    float waitTimeNextReload = 300;
    int setToFront = -1000000;
    bool DeactivateOnFamilyApp = false;
    bool debugOn = false;
    std::shared_ptr<eng::Texture> loadImage, backgroundTexture;

    bool shopSpotActive = false;
    bool shopSpotShow = false;
    bool setShopSpot = false;

    void awake() override;
    void onEnable() override;
    void onGUI() override;
    void onApplicationPause(bool paused) override;

    // The tap on the element's button.
    void click();

    const std::shared_ptr<eng::Texture>& picture() const { return picture_; }
    const std::string& pictureFileName() const { return fileName_; }
    bool loading() const { return loading_.loading; }

private:
    eng::Routine cycle();

    SpotCycle cycle_;
    bool firstEnable_ = true;
    std::shared_ptr<eng::Texture> picture_;
    std::string fileName_;
    SpotLoading loading_;
};

}  // namespace qv
