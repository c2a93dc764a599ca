#pragma once
// The loading spinner shown while a scene loads, persistent across scenes. It stays up for a
// few frames after a load and holds the ads manager's banner-loading state off while visible.
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/render/texture.h"

namespace qv {

class loadingActivityIndicator : public eng::Component {
    ENG_COMPONENT(loadingActivityIndicator, eng::Component)
public:
    static constexpr std::string_view kObjectName = "Loading Indicator";

    bool ObjectActive = false;
    std::shared_ptr<eng::Texture> loadImage, backgroundTexture;
    bool fullScreenBackground = false;
    std::string myFont;  // the label's font; empty: no label
    int setToFront = -3000000;
    bool timeOut = false;
    int timeCount = 4;
    bool surviveSceneChanges = true;
    int ObjectActiveTimer = 2;
    bool timerRunning = false;
    float rotAngle = 0, savedTime = 0, myProportion = 0;

    // Read by the ads manager: no banner-loading state while the indicator shows.
    static inline eng::PerRun<bool> dontShowBannerLoading{false};

    void awake() override;
    void update() override;
    void onGUI() override;

    // Keeps the indicator on for that many real seconds.
    void loadingTimer(float seconds);

private:
    eng::Routine timer(float seconds);
    bool wasLoading_ = false;
};

}  // namespace qv
