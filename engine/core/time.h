#pragma once
// Game time. The clock is injected: real on the desktop, virtual in the headless player and the
// tests, where every frame advances it by a fixed step so that runs are repeatable.
#include <chrono>
#include <cstdint>

namespace eng {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since the clock was made.
    virtual double now() const = 0;
};

class RealClock : public Clock {
public:
    double now() const override;

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

class VirtualClock : public Clock {
public:
    double now() const override { return now_; }
    void advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
};

struct TimeState {
    double time = 0;          // scaled game time at the start of the frame
    double unscaledTime = 0;  // real time at the start of the frame
    float deltaTime = 0;      // scaled; the fixed step inside fixedUpdate
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;
    float timeScale = 1;  // 0 allowed: game time stands still
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.f / 3.f;
    double fixedTime = 0;
    int frameCount = 0;
    bool inFixedStep = false;
};

// Reads of the running engine's time, for system code.
struct Time {
    static double time();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static double unscaledTime();
    // Real seconds since the engine started, read from the clock at the moment of the call.
    static double realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime();
    static int frameCount();
};

}  // namespace eng
