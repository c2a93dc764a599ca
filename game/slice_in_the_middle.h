#pragma once
// The chocolate egg's touch: a vertical swipe cuts it in half, repeated taps burst it.
#include <glm/glm.hpp>

#include "engine/anim/mesh_fragmenter.h"
#include "engine/core/game_object.h"

namespace qv {

constexpr float kCutSwipePixels = 150;

class SliceInTheMiddle : public eng::Component {
    ENG_COMPONENT(SliceInTheMiddle, eng::Component)
public:
    int numberOfTap = 5;  // taps only counted; the next one bursts the egg
    eng::Ref<eng::MeshFragmenter> shellBurst;
    int Tap = 0;
    bool isMouseDown = false;
    float mY = 0;
    glm::vec3 LastPostion{0, 0, 0};
    bool isExplode = false;

    void start() override;
    void update() override;

private:
    void released();
};

}  // namespace qv
