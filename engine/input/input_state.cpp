/*
 * Turns a queue of raw events into one frame's snapshot of touches, buttons, keys, wheel, text and
 * acceleration. A frame first retires finished touches and clears the one-frame flags, then
 * applies the events in order, and last lets a touch act as mouse button 0. A finger, button or
 * key that has changed phase is locked for the rest of the frame; its later events go back to the
 * caller's vector, which must be passed in again next frame. The touch list and the track list are
 * parallel, so they grow and shrink together.
 */
#include "engine/input/input_state.h"

#include <algorithm>

namespace eng {

namespace {
// Presses shorter than this, moving less than kTapSlop, count as taps for tapCount.
constexpr float kTapTime = 0.3f;
constexpr float kTapSlop = 20;
}  // namespace

Touch* InputState::findTouch(int finger) {
    for (Touch& t : touches_)
        if (t.fingerId == finger) return &t;
    return nullptr;
}

void InputState::beginFrame(std::vector<InputEvent>& events, double time) {
    time_ = time;
    // Ended and canceled touches stay readable for one frame and go here, before the phases are
    // reset below. Walking backwards keeps the indices still to be visited valid after an erase,
    // and both lists lose the same index to stay parallel.
    for (size_t i = touches_.size(); i-- > 0;)
        if (touches_[i].phase == TouchPhase::Ended || touches_[i].phase == TouchPhase::Canceled) {
            touches_.erase(touches_.begin() + static_cast<long>(i));
            tracks_.erase(tracks_.begin() + static_cast<long>(i));
        }
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    down_.reset();
    up_.reset();
    keyDown_.reset();
    keyUp_.reset();
    wheel_ = {0, 0};
    typed_.clear();

    std::vector<InputEvent> later;
    std::vector<int> lockedFingers;
    std::bitset<kMouseButtons> lockedButtons;
    std::bitset<kKeys> lockedKeys;
    // A press followed by a release in one batch gives Began now and Ended next frame. Without the
    // lock the release would overwrite Began before anyone could read it.
    auto fingerLocked = [&](int f) {
        return std::find(lockedFingers.begin(), lockedFingers.end(), f) != lockedFingers.end();
    };
    // The touch's offset in its vector is also its index in tracks_, so the pointer must come from
    // findTouch and no touch may be added in between.
    auto trackOf = [&](const Touch* t) -> Track& {
        return tracks_[static_cast<size_t>(t - touches_.data())];
    };

    for (const InputEvent& e : events) {
        using T = InputEvent::Type;
        switch (e.type) {
            case T::TouchDown: {
                if (fingerLocked(e.id)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = findTouch(e.id);
                if (t) {  // a press for a finger already down reads as a move
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Moved;
                    break;
                }
                Touch nt;
                nt.fingerId = e.id;
                nt.position = e.position;
                nt.phase = TouchPhase::Began;
                // A press continues a tap series if the last release was a tap, near enough in
                // time and place. After a first tap ending at 1.0 s, a press 10 pixels away at
                // 1.25 s gets tapCount 2; at 1.4 s it starts again at 1.
                bool chained = lastTapCount_ > 0 && time - lastTapEnd_ <= kMultiTapInterval &&
                               glm::distance(e.position, lastTapPos_) <= kMultiTapDistance;
                nt.tapCount = chained ? lastTapCount_ + 1 : 1;
                touches_.push_back(nt);
                tracks_.push_back({e.id, time, time, e.position});
                lockedFingers.push_back(e.id);
                break;
            }
            case T::TouchMove: {
                if (fingerLocked(e.id)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = findTouch(e.id);
                // A move for an unknown finger, or one to the same position, changes nothing, so a
                // resting finger stays Stationary. Several real moves in a frame add up in
                // deltaPosition.
                if (!t || e.position == t->position) break;
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = TouchPhase::Moved;
                Track& tr = trackOf(t);
                t->deltaTime = static_cast<float>(time - tr.changed);
                tr.changed = time;
                break;
            }
            case T::TouchUp:
            case T::TouchCancel: {
                if (fingerLocked(e.id)) {
                    later.push_back(e);
                    break;
                }
                Touch* t = findTouch(e.id);
                if (!t) break;
                Track& tr = trackOf(t);
                if (e.type == T::TouchUp) {
                    t->deltaPosition += e.position - t->position;
                    t->position = e.position;
                    t->phase = TouchPhase::Ended;
                    // The tap is judged by the distance from where the press began to where it
                    // ended, not by the path between. A long or far press stores 0, which breaks
                    // the series; a cancel leaves the stored tap as it was.
                    bool tap = time - tr.began < kTapTime &&
                               glm::distance(e.position, tr.start) < kTapSlop;
                    lastTapCount_ = tap ? t->tapCount : 0;
                    lastTapEnd_ = time;
                    lastTapPos_ = e.position;
                } else {
                    t->phase = TouchPhase::Canceled;
                }
                t->deltaTime = static_cast<float>(time - tr.changed);
                tr.changed = time;
                lockedFingers.push_back(e.id);
                break;
            }
            case T::MouseDown:
            case T::MouseUp: {
                if (!valid(e.id)) break;
                auto b = static_cast<size_t>(e.id);
                if (lockedButtons[b]) {
                    later.push_back(e);
                    break;
                }
                bool press = e.type == T::MouseDown;
                mouse_ = e.position;
                // The position is taken even if the button is already in this state, but a
                // repeated press or release raises no down or up flag and sets no lock.
                if (held_[b] == press) break;
                held_[b] = press;
                (press ? down_ : up_)[b] = true;
                lockedButtons[b] = true;
                break;
            }
            case T::MouseMove:
                // Held back behind a press or release of this frame, so the press keeps its place.
                if (lockedButtons.any()) {
                    later.push_back(e);
                    break;
                }
                mouse_ = e.position;
                break;
            case T::Wheel:
                wheel_ += glm::vec2(e.value);
                break;
            case T::KeyDown:
            case T::KeyUp: {
                size_t k = index(e.key);
                // Index 0 and codes past the table are ignored, which also keeps the bitset
                // accesses below in range.
                if (k == 0 || k >= kKeys) break;
                if (lockedKeys[k]) {
                    later.push_back(e);
                    break;
                }
                bool press = e.type == T::KeyDown;
                if (keyHeld_[k] == press) break;
                keyHeld_[k] = press;
                (press ? keyDown_ : keyUp_)[k] = true;
                lockedKeys[k] = true;
                break;
            }
            case T::Acceleration:
                accel_ = e.value;
                break;
            case T::Text:
                typed_ += e.text;
                break;
        }
    }
    // The held-back events keep their relative order and become the start of the next batch.
    events = std::move(later);
    // This comes after the events because it reads the phases they have just set.
    if (simulateMouseWithTouches) driveMouseFromTouches();
}

void InputState::driveMouseFromTouches() {
    if (!simulating_) {
        // Only a first touch that began this frame can take over the mouse, and not while button 0
        // is already held. A touch that is missed at its start does not take over later.
        if (touches_.empty() || touches_.front().phase != TouchPhase::Began || held_[0]) return;
        simulating_ = true;
        simulatedFinger_ = touches_.front().fingerId;
        held_[0] = down_[0] = true;
        mouse_ = touches_.front().position;
        return;
    }
    const Touch* t = findTouch(simulatedFinger_);
    // The final position is copied before the release, so the up flag appears where the finger
    // left the screen.
    if (t) mouse_ = t->position;
    if (!t || t->phase == TouchPhase::Ended || t->phase == TouchPhase::Canceled) {
        simulating_ = false;
        // If a real mouse release has already cleared the button, no second up flag is raised.
        if (held_[0]) {
            held_[0] = false;
            up_[0] = true;
        }
    }
}

}  // namespace eng
