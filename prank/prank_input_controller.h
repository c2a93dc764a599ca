#pragma once
// The prank menu's pointer: each frame the first touch (or, without touches, the primary mouse
// button) is turned into "TouchOnDown", "TouchOnDrag" and "TouchOnUp" for the first button of
// `buttons`, in list order, that is active with all its parents and whose world rectangle
// (centred on its position, its world scale as width and height) holds the pointer.
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"

namespace QuorvelPrank {

class PrankInputController : public eng::Component {
    ENG_COMPONENT(PrankInputController, eng::Component)
public:
    eng::Ref<eng::Camera> cameraPrank;
    std::vector<eng::Ref<eng::GameObject>> buttons;

    static inline eng::Ref<PrankInputController> instance;

    // The button under a screen position (bottom-left origin), or null.
    eng::GameObject* target(glm::vec2 screen) const;
    // Appends a button unless it is listed already.
    void add(eng::GameObject* button);

    void awake() override;
    void update() override;

private:
    void send(const char* message, glm::vec2 screen) const;
};

// Adds its direct children to the input controller's buttons when it starts; they are the
// item buttons of page `pageIndex`.
class PrankAddInputController : public eng::Component {
    ENG_COMPONENT(PrankAddInputController, eng::Component)
public:
    int pageIndex = 1;

    void start() override;
};

}  // namespace QuorvelPrank
