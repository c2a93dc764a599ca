// cpp-httplib serves each connection on one worker for the connection's whole keep-alive life,
// so a fixed pool is starved by connections held open (a "noAnswer" fault, idle clients) and
// every other request waits behind them, whatever the number of cores. This queue gives each
// connection a thread of its own while fewer than `cap` exist; past that, connections wait.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace adserver {

class ConnectionThreads : public httplib::TaskQueue {
public:
    explicit ConnectionThreads(size_t cap) : cap_(cap) {}
    ~ConnectionThreads() override { shutdown(); }

    void enqueue(std::function<void()> fn) override;
    // Runs what is queued, then joins every thread.
    void shutdown() override;

private:
    void work();

    std::mutex mu_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t idle_ = 0;
    size_t cap_;
    bool stop_ = false;
};

}  // namespace adserver
