#pragma once
// The start-up speed test: CheckOptimization measures after ten frames of the start-up scene's
// graphics load; StartOptimization tests at once, when created and when it starts.
#include <atomic>
#include <memory>

#include "engine/core/game_object.h"

namespace qv {

class CheckOptimization : public eng::Component {
    ENG_COMPONENT(CheckOptimization, eng::Component)
public:
    static constexpr std::string_view kPiecesName = "Exploding Object (Mesh Explosion)";

    int passedFrames = 10;
    bool checkDone = false;
    bool doOptimize = true;
    int preLoadMemoryMB = 20;
    bool ActiveMemoryCheck = false;
    bool memoryFreed = false;

    void start() override;
    void update() override;

private:
    void stepWarmUp();
    // Set by the load worker that runs the memory warm-up, once it has let the memory go.
    std::shared_ptr<std::atomic<bool>> warmedUp_;
    int warmUpFrame_ = -1;  // the frame of the last warm-up step; -1: none under way
};

class StartOptimization : public eng::Component {
    ENG_COMPONENT(StartOptimization, eng::Component)
public:
    bool startOnAwake = false;
    bool startOnStart = true;

    void awake() override;
    void start() override;

private:
    void check();
};

}  // namespace qv
