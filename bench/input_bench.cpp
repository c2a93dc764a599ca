// Gesture recognition for ten fingers in one frame, and the input state that feeds it.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/input/gesture_recognizer.h"
#include "engine/input/input_state.h"

namespace {

using namespace eng;

// Ten fingers circling, so that every frame moves each of them and the pinch pair.
std::vector<Touch> fingersAt(int frame) {
    std::vector<Touch> out;
    for (int f = 0; f < 10; ++f) {
        // Fingers sit one radian apart on circles of radius 200, and 0.05 radians a frame moves
        // each about 10 units, so no finger rests between consecutive frames.
        float a = static_cast<float>(frame) * 0.05f + static_cast<float>(f);
        Touch t;
        t.fingerId = f;
        t.position = {500 + 200 * std::cos(a) + 30 * static_cast<float>(f),
                      900 + 200 * std::sin(a)};
        t.phase = frame == 0 ? TouchPhase::Began : TouchPhase::Moved;
        out.push_back(t);
    }
    return out;
}

void BM_GesturesTenTouches(benchmark::State& state) {
    GestureRecognizer recognizer;
    std::vector<std::vector<Touch>> frames;
    // Built before the loop so that the sines and cosines are not timed. Starting at frame 1
    // leaves out the Began frame, so replaying the 64 frames never starts the touches again.
    for (int i = 0; i < 64; ++i) frames.push_back(fingersAt(i + 1));
    auto first = fingersAt(0);
    size_t events = 0;
    GestureRecognizer::Sink sink = [&](const GestureEvent&) { ++events; };
    // The Began touches go in once, at time 0 and untimed, so that the Moved touches in the loop
    // continue fingers already down.
    recognizer.update(first.data(), 10, {0, 0}, {0, 0}, 0, {}, sink);
    double time = 0;
    size_t i = 0;
    for (auto _ : state) {
        const auto& f = frames[i++ % frames.size()];
        time += 1.0 / 60;
        recognizer.update(f.data(), 10, {0, 0}, {0, 0}, time, {}, sink);
    }
    benchmark::DoNotOptimize(events);
}
BENCHMARK(BM_GesturesTenTouches);

void BM_InputStateTenTouchMoves(benchmark::State& state) {
    InputState input;
    std::vector<InputEvent> events;
    for (int f = 0; f < 10; ++f)
        events.push_back({InputEvent::Type::TouchDown, f, {100.f * static_cast<float>(f), 100}});
    input.beginFrame(events, 0);
    double time = 0;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        events.clear();
        for (int f = 0; f < 10; ++f)
            events.push_back(
                {InputEvent::Type::TouchMove,
                 f,
                 {100.f * static_cast<float>(f) + static_cast<float>(frame % 50), 100}});
        // The offset grows by 1 a frame and drops from 49 back to 0, so each finger changes
        // position in every frame. Filling the event list is part of the measured time.
        time += 1.0 / 60;
        input.beginFrame(events, time);
        benchmark::DoNotOptimize(input.touches().data());
    }
}
BENCHMARK(BM_InputStateTenTouchMoves);

}  // namespace
