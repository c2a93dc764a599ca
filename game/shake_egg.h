#pragma once
// Shake mode: shaking the device pushes the egg (later the capsule) around the box.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"

namespace qv {

class ShakEgg : public eng::Component {
    ENG_COMPONENT(ShakEgg, eng::Component)
public:
    float power = 100;
    float shakeDetectionThreshold = 2;  // squared when the component starts
    float accelerometerUpdateInterval = 1.f / 60;
    float lowPassKernelWidthInSeconds = 1;
    float nextPushTreshHold = 1;
    float lowPassFilterFactor = 0;
    glm::vec3 lowPassValue{0, 0, 0};
    float nextPush = 0;
    bool isShake = false;
    glm::vec3 defaultPosition{0, 0, 0};
    glm::quat defaultRotation{1, 0, 0, 0};

    // One reading of the device acceleration: filters it and pushes the body on a sudden change.
    void sense(const glm::vec3& acceleration);

    void start() override;
    void update() override;
};

}  // namespace qv
