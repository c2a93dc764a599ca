#pragma once
// Turns each frame's touches into gesture events (thresholds in gestures.h). Knows nothing of
// the engine: the caller supplies the picking of touched objects and receives the events.
#include <functional>
#include <vector>

#include "engine/input/gestures.h"
#include "engine/input/input.h"

namespace eng {

class GestureRecognizer {
public:
    using Picker = std::function<Ref<GameObject>(glm::vec2)>;
    using Sink = std::function<void(const GestureEvent&)>;

    // One frame: the touches of the frame (a finger missing from the list has ended), the
    // wheel's delta at the mouse position, the frame's time.
    void update(const Touch* touches, int count, glm::vec2 wheel, glm::vec2 mouse, double time,
                const Picker& pick, const Sink& emit);
    void reset();

private:
    struct Finger {
        int id = 0;
        glm::vec2 start{0, 0}, position{0, 0};
        double startTime = 0;
        Ref<GameObject> picked;
        bool moved = false, dragging = false, longTapDone = false;
        bool multi = false;  // part of a pinch: no single-finger gestures
        bool seen = false;
    };
    Finger* find(int id);
    void updatePinch(const Sink& emit, const Picker& pick, double time);

    std::vector<Finger> fingers_;
    bool pinching_ = false, pinchStarted_ = false;
    int pinchA_ = 0, pinchB_ = 0;
    float pinchRef_ = 0, pinchLast_ = 0;
    glm::vec2 pinchStart_{0, 0};
    Ref<GameObject> pinchObject_;
};

}  // namespace eng
