/*
 * Follows fingers by id from frame to frame and emits gestures as their travel, hold time and
 * mutual distance cross the thresholds. update first handles the touches one by one, then drops
 * ended fingers, then lets updatePinch compare the pair that remains, and last turns the wheel
 * into a pinch. A finger's multi flag links the two halves: once set by a pinch it stays until the
 * finger lifts, so a finger left over from a pinch does not tap or drag.
 */
#include "engine/input/gesture_recognizer.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace T = GestureThresholds;

namespace {

SwipeDirection directionOf(glm::vec2 v) {
    if (std::abs(v.x) > std::abs(v.y))
        return v.x > 0 ? SwipeDirection::Right : SwipeDirection::Left;
    // Equal parts count as vertical: (40, 40) is Up.
    return v.y > 0 ? SwipeDirection::Up : SwipeDirection::Down;
}

}  // namespace

GestureRecognizer::Finger* GestureRecognizer::find(int id) {
    for (Finger& f : fingers_)
        if (f.id == id) return &f;
    return nullptr;
}

void GestureRecognizer::reset() {
    fingers_.clear();
    pinching_ = pinchStarted_ = false;
    pinchObject_.reset();
}

void GestureRecognizer::update(const Touch* touches, int count, glm::vec2 wheel, glm::vec2 mouse,
                               double time, const Picker& pick, const Sink& emit) {
    // Marks are cleared first and set again by this frame's touches; a finger still unmarked after
    // the loop is dropped.
    for (Finger& f : fingers_) f.seen = false;
    auto event = [&](GestureType type, const Finger& f) {
        GestureEvent e;
        e.type = type;
        e.fingerId = f.id;
        e.position = f.position;
        e.startPosition = f.start;
        e.duration = static_cast<float>(time - f.startTime);
        e.pickedObject = f.picked;
        return e;
    };

    for (int i = 0; i < count; ++i) {
        const Touch& t = touches[i];
        Finger* f = find(t.fingerId);
        if (!f) {
            Finger nf;
            nf.id = t.fingerId;
            nf.start = nf.position = t.position;
            nf.startTime = time;
            nf.picked = pick ? pick(t.position) : Ref<GameObject>();
            // A finger that joins a running pinch still reports TouchDown but starts no
            // single-finger gesture.
            nf.multi = pinching_;
            fingers_.push_back(nf);
            f = &fingers_.back();
            emit(event(GestureType::TouchDown, *f));
        }
        f->seen = true;
        f->position = t.position;
        glm::vec2 travel = t.position - f->start;
        float distance = glm::length(travel);
        // Stays set even if the finger returns to its start, so such a touch can no longer be a
        // tap or long tap.
        if (distance >= T::TapMaxMove) f->moved = true;
        bool ending = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        if (!f->multi) {
            // Checked on the ending frame too, so a finger that first moves as it lifts still gets
            // DragStart before DragEnd.
            if (f->moved && !f->dragging) {
                f->dragging = true;
                emit(event(GestureType::DragStart, *f));
            }
            if (!ending && !f->moved && !f->longTapDone &&
                time - f->startTime >= T::LongTapDuration) {
                f->longTapDone = true;
                emit(event(GestureType::LongTap, *f));
            }
        }
        if (!ending) continue;
        if (!f->multi) {
            if (f->dragging) emit(event(GestureType::DragEnd, *f));
            float duration = static_cast<float>(time - f->startTime);
            // A canceled touch closes its drag above but makes no tap or swipe.
            if (t.phase == TouchPhase::Ended) {
                // Released after 0.2 s, 5 pixels of travel is a tap and 60 a swipe, while 30 gives
                // just the drag events. Holding still for 0.6 s gives neither tap nor long tap.
                if (!f->moved && !f->longTapDone && duration <= T::TapMaxDuration) {
                    emit(event(GestureType::Tap, *f));
                } else if (distance >= T::SwipeMinDistance && duration <= T::SwipeMaxDuration) {
                    GestureEvent e = event(GestureType::Swipe, *f);
                    e.swipeVector = travel;
                    e.swipe = directionOf(travel);
                    // The floor of 1 ms avoids dividing by zero when a touch begins and ends at
                    // the same time.
                    e.swipeSpeed = distance / std::max(duration, 1e-3f);
                    emit(e);
                }
            }
        }
        f->seen = false;  // gone after this frame
    }
    // Must come before updatePinch, which would otherwise pair fingers that have lifted.
    std::erase_if(fingers_, [](const Finger& f) { return !f.seen; });
    updatePinch(emit, pick, time);

    if (wheel.y != 0) {
        GestureEvent e;
        e.type = wheel.y > 0 ? GestureType::PinchOut : GestureType::PinchIn;
        e.fingerId = kMouseFingerId;
        e.position = e.startPosition = mouse;
        // Two notches in one frame make one event of 40 pixels.
        e.deltaPinch = std::abs(wheel.y) * T::WheelPinchPixels;
        e.pickedObject = pick ? pick(mouse) : Ref<GameObject>();
        emit(e);
    }
}

void GestureRecognizer::updatePinch(const Sink& emit, const Picker& pick, double time) {
    if (fingers_.size() < 2) {
        pinching_ = pinchStarted_ = false;
        pinchObject_.reset();
        return;
    }
    // The pair is kept by id because growing or erasing fingers_ moves its elements. If one of the
    // two lifts while others stay down, a new pair forms.
    Finger* a = pinching_ ? find(pinchA_) : nullptr;
    Finger* b = pinching_ ? find(pinchB_) : nullptr;
    if (!a || !b) {
        // A new pair: the two earliest fingers; every finger down now stops single gestures.
        a = &fingers_[0];
        b = &fingers_[1];
        for (Finger& f : fingers_) f.multi = true;
        pinching_ = true;
        pinchStarted_ = false;
        pinchA_ = a->id;
        pinchB_ = b->id;
        // Pairing emits nothing; this distance is the base for the changes measured in later
        // frames.
        pinchRef_ = pinchLast_ = glm::distance(a->position, b->position);
        pinchStart_ = (a->position + b->position) * 0.5f;
        pinchObject_ = pick ? pick(pinchStart_) : Ref<GameObject>();
        return;
    }
    float d = glm::distance(a->position, b->position);
    if (!pinchStarted_) {
        // pinchLast_ stays at the base until the threshold is passed, so the first event carries
        // the whole change. From 100, distances of 104 and 108 are silent, 111 gives PinchOut with
        // 11, and 109 after that PinchIn with 2.
        if (std::abs(d - pinchRef_) < T::PinchMinChange) return;
        pinchStarted_ = true;
    } else if (d == pinchLast_) {
        // An unchanged distance emits nothing, which keeps deltaPinch above zero.
        return;
    }
    GestureEvent e;
    e.type = d < pinchLast_ ? GestureType::PinchIn : GestureType::PinchOut;
    e.fingerId = a->id;
    e.position = (a->position + b->position) * 0.5f;
    e.startPosition = pinchStart_;
    e.duration = static_cast<float>(time - std::min(a->startTime, b->startTime));
    e.deltaPinch = std::abs(d - pinchLast_);
    // Picked when the pair formed, so the target does not change as the fingers slide.
    e.pickedObject = pinchObject_;
    pinchLast_ = d;
    emit(e);
}

}  // namespace eng
