/*
 * Turns jolts of the device into pushes on the rigid body beside this component. Each frame that
 * passes the gates in update hands one acceleration reading to sense, which compares it with a
 * slowly following average and adds an impulse when the two differ enough. start has to run first,
 * since it squares the threshold and works out the filter factor.
 */
#include "game/shake_egg.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "game/surprise_egg.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(ShakEgg) {
    b.field("power", &ShakEgg::power)
        .field("shakeDetectionThreshold", &ShakEgg::shakeDetectionThreshold)
        .field("accelerometerUpdateInterval", &ShakEgg::accelerometerUpdateInterval)
        .field("lowPassKernelWidthInSeconds", &ShakEgg::lowPassKernelWidthInSeconds)
        .field("nextPushTreshHold", &ShakEgg::nextPushTreshHold)
        .field("lowPassFilterFactor", &ShakEgg::lowPassFilterFactor)
        .field("lowPassValue", &ShakEgg::lowPassValue)
        .field("nextPush", &ShakEgg::nextPush)
        .field("isShake", &ShakEgg::isShake)
        .field("defaultPosition", &ShakEgg::defaultPosition)
        .field("defaultRotation", &ShakEgg::defaultRotation);
}

void ShakEgg::start() {
    defaultPosition = transform().position();
    defaultRotation = transform().rotation();
    // sense compares squared lengths and so needs no root: a threshold of 2 becomes 4.
    shakeDetectionThreshold *= shakeDetectionThreshold;
    lowPassFilterFactor = accelerometerUpdateInterval / lowPassKernelWidthInSeconds;
    lowPassValue = eng::Input::acceleration();
}

void ShakEgg::update() {
    if (TutorialGate::panelOpen() || !isShake) return;
    if (SuppriceEgg::Instance && SuppriceEgg::Instance->isFinishAnimation) return;
    sense(eng::Input::acceleration());
}

void ShakEgg::sense(const glm::vec3& acceleration) {
    const float now = static_cast<float>(eng::Time::time());
    // During the pause after a push the average stands still too, as the return comes before the
    // filter.
    if (now < nextPush) return;
    lowPassValue += (acceleration - lowPassValue) * std::clamp(lowPassFilterFactor, 0.f, 1.f);
    const glm::vec3 change = acceleration - lowPassValue;
    // The change only decides whether to push; the impulse follows the whole reading.
    if (glm::dot(change, change) < shakeDetectionThreshold) return;
    nextPush = now + nextPushTreshHold;
    if (auto* body = getComponent<eng::Rigidbody>())
        body->addForce(acceleration * power, eng::ForceMode::Impulse);
}

}  // namespace qv
