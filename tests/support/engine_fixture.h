#pragma once
// A fresh headless engine per test: virtual clock, fixed seed, its own data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng::test {

// A data folder under the system's temporary folder, removed at the end of the test.
class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        log::clearCaptured();
        log::setConsoleLevel(LogLevel::Error);
        config_.dataDir = dir_.path();
        configure(config_);
        engine_ = std::make_unique<Engine>(config_);
    }
    void TearDown() override { engine_.reset(); }
    // Tests override to change the configuration before the engine starts.
    virtual void configure(EngineConfig&) {}

    Engine& engine() { return *engine_; }
    GameObject* make(const std::string& name, GameObject* parent = nullptr) {
        return engine_->createObject(name, parent ? &parent->transform() : nullptr);
    }
    void frames(int n = 1) { engine_->runFrames(n); }
    void seconds(double s) { engine_->runSeconds(s); }

    TempDir dir_;
    EngineConfig config_;
    std::unique_ptr<Engine> engine_;
};

// The same with every module of the runtime installed as the headless player has them: null
// renderer, GUI, physics, scripted input, silent audio, animation and the device services
// (reachable network, no links launched).
class RuntimeTest : public EngineTest {
protected:
    void SetUp() override;
};

}  // namespace eng::test
