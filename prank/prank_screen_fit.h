#pragma once
// Screen fitting for a 640 x 960 design. The aspect fitter letterboxes its camera to the design
// aspect (bands above and below on narrower screens, at the sides on wider ones); the stretcher
// scales its object to fill the screen and the first one also scales the camera's view.
#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/rect.h"

namespace QuorvelPrank {

class PrankCameraRatio : public eng::Component {
    ENG_COMPONENT(PrankCameraRatio, eng::Component)
public:
    float heightKoefficient = 1;
    float WIDTH = 640;
    float HEIGHT = 960;
    eng::Ref<eng::Camera> cam;

    static inline eng::Ref<PrankCameraRatio> instance;

    // The viewport that fits a WIDTH x HEIGHT design on a screen of that size.
    static eng::Rect fittedViewport(float screenWidth, float screenHeight, float width,
                                    float height, float heightKoefficient);

    void awake() override;
    void start() override;
    void update() override;
};

class PrankStretchToFillScreen : public eng::Component {
    ENG_COMPONENT(PrankStretchToFillScreen, eng::Component)
public:
    float width = 640;
    float height = 960;
    eng::Ref<eng::Camera> cam;
    float startCamSize = 0;  // orthographic size, or field of view for a perspective camera

    static inline eng::Ref<PrankStretchToFillScreen> instance;

    // Takes `cam`, else the parent's camera when this object has none, else its own, else the
    // main camera, and remembers its view size.
    void InitCamera();

    void start() override;
    void update() override;

private:
    glm::vec3 startScale_{1, 1, 1};
};

}  // namespace QuorvelPrank
