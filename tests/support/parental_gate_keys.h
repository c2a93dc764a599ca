#pragma once
// Passing or failing the parental gate as a grown-up does: by tapping its keys.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/render/screen.h"
#include "promo/parental_gate.h"
#include "tests/support/scripted_mouse.h"

namespace eng::test {

// Taps the key of `digit` on the showing gate.
inline void tapGateKey(Engine& engine, const qv::QVParentalGate& gate, int digit) {
    const glm::vec2 at = gate.keyRect(digit).center();
    mouseClick(engine, {at.x, static_cast<float>(Screen::height()) - at.y});
}

// Taps the digits the gate asks for, then lets a frame pass.
inline void answerGate(Engine& engine, const qv::QVParentalGate& gate) {
    for (int digit : gate.question().digits) tapGateKey(engine, gate, digit);
    engine.runFrames(1);
}

// A grown-up passes the showing gate: the digits it asks for, then the two frames in which what
// waited on it goes on (a link it held opens in the second).
inline void passGate(Engine& engine, const qv::QVParentalGate& gate) {
    ASSERT_TRUE(gate.showing()) << "the parental gate is not showing";
    answerGate(engine, gate);
    engine.runFrames(2);
}

// Taps the gate's close button.
inline void closeGate(Engine& engine, const qv::QVParentalGate& gate) {
    const glm::vec2 at = gate.closeRect().center();
    mouseClick(engine, {at.x, static_cast<float>(Screen::height()) - at.y});
}

}  // namespace eng::test
