// Load work in the browser without threads: jobs run on the main thread in slices between the
// page's frames. A slice runs queued jobs for up to 4 ms, then yields to the page and comes back
// (emscripten_async_call) while jobs remain.
// Limits: one long job still takes its whole time at once; nothing runs in parallel.
#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <deque>

#include "engine/core/load_workers.h"

namespace eng::loadwork {

namespace {

constexpr auto kSlice = std::chrono::milliseconds(4);

std::deque<std::function<void()>>& queue() {
    static std::deque<std::function<void()>> jobs;
    return jobs;
}
bool sliceDue = false;

// Jobs report their own failures; one that throws still leaves the rest to run.
void runJob(std::function<void()>& job) {
    try {
        job();
    } catch (...) {
    }
}

void slice(void*) {
    sliceDue = false;
    const auto until = std::chrono::steady_clock::now() + kSlice;
    while (std::chrono::steady_clock::now() < until && runOne()) {
    }
    if (!queue().empty()) {
        sliceDue = true;
        emscripten_async_call(&slice, nullptr, 0);
    }
}

}  // namespace

void post(std::function<void()> job) {
    queue().push_back(std::move(job));
    if (!sliceDue) {
        sliceDue = true;
        emscripten_async_call(&slice, nullptr, 0);
    }
}

bool runOne() {
    if (queue().empty()) return false;
    std::function<void()> job = std::move(queue().front());
    queue().pop_front();
    runJob(job);
    return true;
}

bool awaitIdle(double) {
    while (runOne()) {
    }
    return true;
}

// The device's processors as the browser reports them; this build runs its jobs on the page's
// one thread whatever they are.
unsigned usableCores() {
    const int cores = EM_ASM_INT(
        { return (typeof navigator != "undefined" && navigator.hardwareConcurrency) || 1; });
    return static_cast<unsigned>(std::max(cores, 1));
}

unsigned workersFor(unsigned cores) {
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

}  // namespace eng::loadwork
