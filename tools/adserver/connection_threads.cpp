/*
 * Runs queued jobs on threads that are added on demand up to cap_ and then reused; mu_ guards the
 * shared state and is released while a job runs.
 */
#include "connection_threads.h"

namespace adserver {

void ConnectionThreads::enqueue(std::function<void()> fn) {
    std::lock_guard lock(mu_);
    jobs_.push_back(std::move(fn));
    // With one idle thread and two queued jobs, 1 < 2 adds a thread.
    if (idle_ < jobs_.size() && threads_.size() < cap_) threads_.emplace_back([this] { work(); });
    wake_.notify_one();
}

void ConnectionThreads::shutdown() {
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(mu_);
        stop_ = true;
        // Workers need mu_ to finish, so they are joined after it is released. The swap leaves a
        // second shutdown nothing to join.
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
}

void ConnectionThreads::work() {
    std::unique_lock lock(mu_);
    for (;;) {
        ++idle_;
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        --idle_;
        if (jobs_.empty()) return;  // stopping, nothing left
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        lock.unlock();
        job();
        lock.lock();
    }
}

}  // namespace adserver
