#pragma once
// Touch gestures: touch down, tap, long tap, swipe, pinch in and out, drag start and end, each
// with the object under the finger where the gesture began (the canvas element that takes the
// touch there, else a ray cast from the main camera into the physics world; null when nothing is
// there) and the screen position. Without
// touches the primary mouse button acts as a finger, and the mouse wheel pinches at the mouse.
//
// Listeners are components: a listener that is disabled or destroyed hears nothing more and is
// dropped (subscribe again in onEnable). One handler per component and gesture type: a second
// subscription of the same type replaces the first.
#include <cstdint>
#include <functional>

#include <glm/glm.hpp>

#include "engine/core/object.h"

namespace eng {

class Component;
class GameObject;

// Thresholds, in screen pixels and seconds.
namespace GestureThresholds {
constexpr float TapMaxDuration = 0.3f;   // press to release
constexpr float TapMaxMove = 20;         // from the start; moving farther makes it a drag
constexpr float LongTapDuration = 0.8f;  // held without moving TapMaxMove; fires while held
constexpr float SwipeMinDistance = 50;   // start to release
constexpr float SwipeMaxDuration = 0.5f;
constexpr float PinchMinChange = 10;    // change of the finger distance before pinching starts
constexpr float WheelPinchPixels = 20;  // pinch distance of one wheel notch
}  // namespace GestureThresholds

enum class GestureType { TouchDown, Tap, LongTap, Swipe, PinchIn, PinchOut, DragStart, DragEnd };
enum class SwipeDirection { None, Up, Down, Left, Right };

constexpr int kMouseFingerId = -1;  // the finger id of gestures made with the mouse

struct GestureEvent {
    GestureType type = GestureType::Tap;
    int fingerId = 0;
    glm::vec2 position{0, 0};       // where the finger is now (the end for taps and swipes)
    glm::vec2 startPosition{0, 0};  // where the gesture began (pinch: the fingers' midpoint)
    float duration = 0;             // seconds since the finger went down
    SwipeDirection swipe = SwipeDirection::None;
    glm::vec2 swipeVector{0, 0};   // end minus start
    float swipeSpeed = 0;          // pixels per second
    float deltaPinch = 0;          // pixels the finger distance changed, > 0
    Ref<GameObject> pickedObject;  // the touched object at the start position
};

struct GestureToken {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

using GestureHandler = std::function<void(const GestureEvent&)>;

class Gestures {
public:
    static GestureToken subscribe(GestureType type, Component& listener, GestureHandler handler);
    static GestureToken onTouchDown(Component& l, GestureHandler h) {
        return subscribe(GestureType::TouchDown, l, std::move(h));
    }
    static GestureToken onTap(Component& l, GestureHandler h) {
        return subscribe(GestureType::Tap, l, std::move(h));
    }
    static GestureToken onLongTap(Component& l, GestureHandler h) {
        return subscribe(GestureType::LongTap, l, std::move(h));
    }
    static GestureToken onSwipe(Component& l, GestureHandler h) {
        return subscribe(GestureType::Swipe, l, std::move(h));
    }
    static GestureToken onPinchIn(Component& l, GestureHandler h) {
        return subscribe(GestureType::PinchIn, l, std::move(h));
    }
    static GestureToken onPinchOut(Component& l, GestureHandler h) {
        return subscribe(GestureType::PinchOut, l, std::move(h));
    }
    static GestureToken onDragStart(Component& l, GestureHandler h) {
        return subscribe(GestureType::DragStart, l, std::move(h));
    }
    static GestureToken onDragEnd(Component& l, GestureHandler h) {
        return subscribe(GestureType::DragEnd, l, std::move(h));
    }
    static void unsubscribe(GestureToken token);
    static void unsubscribeAll(const Component& listener);
};

}  // namespace eng
