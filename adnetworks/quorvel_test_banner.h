#pragma once
// A stand-alone test banner: one fixed picture that opens one fixed store link, kept across
// scene loads, gone once the start-up scene is loaded again.
#include <memory>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace qv {

class QuorvelTestBanner : public eng::Component {
    ENG_COMPONENT(QuorvelTestBanner, eng::Component)
public:
    static constexpr std::string_view kStoreLink = "market://details?id=com.quor.cobblestonehop";

    std::shared_ptr<eng::Texture> houseAdBanner;
    eng::GUIStyle myGuiStyle;
    bool LeftTop = false, MiddleTop = false, RightTop = false;
    bool LeftMiddle = false, Middle = false, RightMiddle = false;
    bool LeftBottom = false, MiddleBottom = false, RightBottom = false;
    int marginOverall = 0, marginLeft = 0, marginRight = 0, marginTop = 0, marginBottom = 0;
    float houseAdBannerSizeWidth = 320, houseAdBannerSizeHeight = 50;
    float myProportion = 0, adX = 0, adY = 0, adBackgroundX = 0, adBackgroundY = 0;
    eng::Rect rectIcon;

    void awake() override;
    void start() override;
    void update() override;
    void onGUI() override;
    // Places the banner on the current screen.
    void place();

private:
    bool removing_ = false;
};

}  // namespace qv
