#pragma once
// A few threads for the work of loading content (reading files, parsing, decoding pictures and
// sounds), so that the main thread's frames stay short. A job touches no engine object and
// writes no log line: it hands its result, or the reason it failed, back to the main thread.
#include <functional>

namespace eng::loadwork {

// Queues `job`; jobs start in the order they were posted.
void post(std::function<void()> job);
// Runs the oldest queued job on the calling thread; false when none is queued. A thread that
// waits for jobs helps with them this way instead of idling.
bool runOne();
// Blocks until no job is queued or running, for at most `seconds` of real time, helping with
// queued ones; false when work is still under way then. A headless run on a virtual clock calls
// it so that load work takes no game time, whatever the machine's load.
bool awaitIdle(double seconds);

// The CPUs this process may run on: its affinity mask where the system keeps one (as `taskset`
// sets it), else the machine's count; at least 1.
unsigned usableCores();
// The workers for a process allowed `cores` CPUs: one core is left to the main thread and the
// audio and web threads, and a few workers are plenty; always at least one.
unsigned workersFor(unsigned cores);

}  // namespace eng::loadwork
