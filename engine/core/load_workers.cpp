/*
 * Runs posted jobs on a small pool of threads, which is built when a call first needs it. One
 * mutex guards the queue, the count of unfinished jobs and the stop flag; the jobs themselves run
 * outside it. Workers and callers of runOne() take from the front of the same queue, and whoever
 * brings the count to zero wakes the threads waiting in awaitIdle().
 */
#include "engine/core/load_workers.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#ifdef __linux__
#include <sched.h>
#endif

namespace eng::loadwork {

namespace {

class Pool {
public:
    static Pool& get() {
        static Pool pool;
        return pool;
    }
    void post(std::function<void()> job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(std::move(job));
            ++unfinished_;
        }
        wake_.notify_one();
    }
    bool runOne() {
        std::function<void()> job;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty()) return false;
            job = std::move(queue_.front());
            queue_.pop_front();
        }
        run(job);
        finished();
        return true;
    }
    bool awaitIdle(double seconds) {
        // Taken before helping, so that time spent on queued jobs counts against the limit.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (runOne()) {
        }
        // An empty queue is not enough: a worker may still be inside a job, which unfinished_
        // counts until it returns.
        std::unique_lock lock(mutex_);
        return idle_.wait_until(lock, until, [this] { return unfinished_ == 0; });
    }
    ~Pool() {
        {
            // Set under the lock, or a worker that has just tested the flag could fall asleep
            // after the wake and never be joined.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

private:
    Pool() {
        const unsigned count = workersFor(usableCores());
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { loop(); });
    }
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            // Stopping is tested before the queue is used, so jobs still queued at exit are
            // dropped.
            if (stop_) return;
            std::function<void()> job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            run(job);
            lock.lock();
            if (--unfinished_ == 0) idle_.notify_all();
        }
    }
    void finished() {
        std::lock_guard lock(mutex_);
        if (--unfinished_ == 0) idle_.notify_all();
    }
    // Jobs report their own failures; one that throws still leaves its thread working.
    static void run(const std::function<void()>& job) {
        try {
            job();
        } catch (...) {
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::function<void()>> queue_;
    size_t unfinished_ = 0;  // queued or running
    bool stop_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace

void post(std::function<void()> job) {
    Pool::get().post(std::move(job));
}

bool runOne() {
    return Pool::get().runOne();
}

bool awaitIdle(double seconds) {
    return Pool::get().awaitIdle(seconds);
}

unsigned usableCores() {
#ifdef __linux__
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<unsigned>(CPU_COUNT(&set));
#endif
    return std::max(std::thread::hardware_concurrency(), 1u);
}

unsigned workersFor(unsigned cores) {
    // 1 core gives 1 worker, 4 give 3, and 16 give 15, clamped to 4.
    return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 4u);
}

}  // namespace eng::loadwork
