// The desktop's picture queue: one thread decodes the queued jobs in order.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/render/picture_decoder.h"

namespace eng {

namespace {

// A job whose caller let go is skipped.
class DecoderThread {
public:
    static DecoderThread& get() {
        static DecoderThread thread;
        return thread;
    }
    void push(const std::shared_ptr<PictureJob>& job) {
        {
            std::lock_guard lock(mutex_);
            queue_.push_back(job);
        }
        wake_.notify_one();
    }
    bool awaitIdle(double seconds) {
        std::unique_lock lock(mutex_);
        // An empty queue is not enough, since the job being decoded has already been popped;
        // running_ covers it.
        return idle_.wait_for(lock, std::chrono::duration<double>(seconds),
                              [this] { return queue_.empty() && !running_; });
    }
    // stop_ is set under the mutex so the worker cannot miss it between its test and its sleep.
    // The join waits for a decode in progress, while jobs still queued are dropped.
    ~DecoderThread() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_one();
        worker_.join();
    }

private:
    DecoderThread() : worker_([this] { loop(); }) {}
    void loop() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
            if (stop_) return;
            std::weak_ptr<PictureJob> next = std::move(queue_.front());
            queue_.pop_front();
            running_ = true;
            // The decode runs unlocked so that push does not wait for it. The shared pointer taken
            // below keeps the job alive through run, even if its caller lets go midway.
            lock.unlock();
            if (std::shared_ptr<PictureJob> job = next.lock()) job->run();
            lock.lock();
            running_ = false;
            if (queue_.empty()) idle_.notify_all();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<std::weak_ptr<PictureJob>> queue_;
    bool running_ = false;
    bool stop_ = false;
    // Declared last, so the mutex, conditions and flags exist before the thread that uses them
    // starts.
    std::thread worker_;
};

}  // namespace

std::shared_ptr<PictureJob> startPictureJob(std::string bytes) {
    auto job = std::make_shared<PictureJob>(std::move(bytes));
    DecoderThread::get().push(job);
    return job;
}

bool awaitPictureJobs(double seconds) {
    return DecoderThread::get().awaitIdle(seconds);
}

}  // namespace eng
