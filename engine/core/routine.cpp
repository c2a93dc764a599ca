/*
 * Records in the routine's promise what each co_await waits for, then suspends every time, even if
 * the wait is already over. The code that resumes routines can decide from that record alone.
 */
#include "engine/core/routine.h"

#include "engine/core/engine.h"

namespace eng {

using P = Routine::promise_type;

std::suspend_always P::await_transform(NextFrame) {
    wait.kind = WaitKind::NextFrame;
    return {};
}

std::suspend_always P::await_transform(EndOfFrame) {
    wait.kind = WaitKind::EndOfFrame;
    return {};
}

std::suspend_always P::await_transform(WaitSeconds w) {
    wait.kind = WaitKind::ScaledTime;
    // The deadline is absolute: 2 seconds awaited at game time 10 are due at 12.
    wait.until = Engine::current().time().time + w.seconds;
    return {};
}

std::suspend_always P::await_transform(WaitRealSeconds w) {
    wait.kind = WaitKind::RealTime;
    wait.until = Engine::current().clock().now() + w.seconds;
    return {};
}

std::suspend_always P::await_transform(WaitUntil w) {
    wait.kind = WaitKind::Until;
    wait.condition = std::move(w.condition);
    return {};
}

std::suspend_always P::await_transform(RoutineHandle h) {
    wait.kind = WaitKind::Routine;
    wait.routine = h.id;
    return {};
}

}  // namespace eng
