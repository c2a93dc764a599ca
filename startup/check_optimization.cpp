#include "startup/check_optimization.h"

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/load_workers.h"
#include "services/global_variables.h"
#include "startup/optimize_screen.h"

namespace qv {

namespace {

OptimizeScreen* optimizer() {
    eng::GameObject* object = eng::find(OptimizeScreen::kObjectName);
    return object ? object->getComponent<OptimizeScreen>() : nullptr;
}

bool measuring() {
    const GlobalVariables* global = GlobalVariables::find();
    return global && !global->optimizeAppSlow;
}

}  // namespace

ENG_REGISTER(CheckOptimization) {
    b.field("passedFrames", &CheckOptimization::passedFrames)
        .field("checkDone", &CheckOptimization::checkDone)
        .field("doOptimize", &CheckOptimization::doOptimize)
        .field("preLoadMemoryMB", &CheckOptimization::preLoadMemoryMB)
        .field("ActiveMemoryCheck", &CheckOptimization::ActiveMemoryCheck)
        .field("memoryFreed", &CheckOptimization::memoryFreed);
}

void CheckOptimization::start() {
    const GlobalVariables* global = GlobalVariables::find();
    if (!measuring() || global->global_postpread != "pread") return;
    if (!ActiveMemoryCheck) {
        memoryFreed = true;
        return;
    }
    warmUpFrame_ = eng::Time::frameCount();
}

// Memory-pressure warm-up: blocks of 1 KiB, written so that they are really taken. Taking 20 MiB
// page by page costs more than a frame, so a load worker does it. It begins in the frame after the
// start (the first frame is the start-up's busiest, and the warm-up's page faults hold up the main
// thread's own), and its end is noticed from the frame after that, so a headless run counts the
// same frames.
void CheckOptimization::stepWarmUp() {
    if (!warmedUp_) {
        warmedUp_ = std::make_shared<std::atomic<bool>>(false);
        warmUpFrame_ = eng::Time::frameCount();
        eng::loadwork::post([megabytes = std::max(preLoadMemoryMB, 0), done = warmedUp_] {
            std::vector<std::unique_ptr<unsigned char[]>> blocks;
            blocks.reserve(static_cast<size_t>(megabytes) * 1024);
            for (int i = 0; i < megabytes * 1024; ++i) {
                blocks.push_back(std::make_unique<unsigned char[]>(1024));
                blocks.back()[0] = static_cast<unsigned char>(i);
            }
            blocks.clear();
            done->store(true);
        });
        return;
    }
    if (!warmedUp_->load()) return;
    memoryFreed = true;
    warmedUp_.reset();
    warmUpFrame_ = -1;
}

void CheckOptimization::update() {
    if (!memoryFreed && warmUpFrame_ >= 0 && eng::Time::frameCount() > warmUpFrame_) stepWarmUp();
    if (!memoryFreed || !measuring()) return;
    --passedFrames;
    if (passedFrames != 0 || !doOptimize || checkDone) return;
    if (OptimizeScreen* o = optimizer()) o->calculateOptimization();
    checkDone = true;
    if (eng::GameObject* pieces = eng::find(kPiecesName)) eng::destroy(pieces);
    eng::destroy(&gameObject());
}

ENG_REGISTER(StartOptimization) {
    b.field("startOnAwake", &StartOptimization::startOnAwake)
        .field("startOnStart", &StartOptimization::startOnStart);
}

void StartOptimization::awake() {
    check();
}
void StartOptimization::start() {
    check();
}

void StartOptimization::check() {
    if (OptimizeScreen* o = getComponent<OptimizeScreen>()) o->optimizeScreenResolutionNow();
}

}  // namespace qv
