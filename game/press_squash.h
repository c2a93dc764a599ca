#pragma once
// A pressed egg answers at once: it squashes a little while the finger is on it and springs
// back when the finger lifts, wherever it lifts. The choice itself still happens on release
// (the egg slot's tap).
#include <glm/glm.hpp>

#include "engine/core/component.h"

namespace qv {

class PressSquash : public eng::Component {
    ENG_COMPONENT(PressSquash, eng::Component)
public:
    glm::vec3 squash{1.08f, 1.08f, 0.88f};  // times the object's own scale, per local axis

    void onMouseDown() override;
    void onMouseUp() override;
    void onDisable() override;

    bool pressed() const { return pressed_; }

private:
    void release();
    bool pressed_ = false;
    glm::vec3 unpressed_{1, 1, 1};
};

}  // namespace qv
