/*
 * Gives each test a data folder of its own, and installs the runtime on the engine that the base
 * `SetUp` has just built, so that call comes first.
 */
#include "support/engine_fixture.h"

#include "engine/runtime.h"

#include <unistd.h>
#include <atomic>

namespace eng::test {

TempDir::TempDir() {
    static std::atomic<int> counter{0};
    // The process id separates test programs running together, the counter separates folders
    // within one.
    path_ = (std::filesystem::temp_directory_path() /
             ("qv-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
                .string();
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void RuntimeTest::SetUp() {
    EngineTest::SetUp();
    RuntimeOptions options;
    options.platform.reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    installRuntime(engine(), options);
}

}  // namespace eng::test
