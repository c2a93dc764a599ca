#pragma once
// Routines: C++20 coroutines owned by a component. A routine runs on the main thread and
// suspends on one of the waits below; the engine resumes it at its point of the frame order.
// A routine whose owner is destroyed or deactivated is destroyed without being resumed.
//
//   eng::Routine Blink() {
//       co_await eng::WaitSeconds{0.5f};
//       co_await eng::NextFrame{};
//       co_await startRoutine(Other());   // waits until Other has finished
//   }
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include "engine/core/coroutine.h"

namespace eng {

struct NextFrame {};
struct EndOfFrame {};
struct WaitSeconds {  // scaled game time
    float seconds = 0;
};
struct WaitRealSeconds {  // real time, unaffected by the time scale
    float seconds = 0;
};
struct WaitUntil {
    std::function<bool()> condition;
};

// Identifies a started routine; it stays valid (and answers "not running") after the end.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledTime, RealTime, Until, Routine };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0;
    std::function<bool()> condition;
    uint64_t routine = 0;
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(NextFrame);
        std::suspend_always await_transform(EndOfFrame);
        std::suspend_always await_transform(WaitSeconds w);
        std::suspend_always await_transform(WaitRealSeconds w);
        std::suspend_always await_transform(WaitUntil w);
        std::suspend_always await_transform(RoutineHandle h);
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace eng
