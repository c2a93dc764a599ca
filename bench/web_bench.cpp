// The frame's web pump with 100 requests in flight that the server leaves unanswered: what an
// idle frame pays for them. Baseline: the naive pump, curl_multi_perform over the same handles,
// which walks every transfer each frame.
#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/web_request.h"
#include "tools/adserver/local_ad_server.h"

namespace {

// Both benchmarks open this many requests, so their timings can be compared directly.
constexpr int kRequests = 100;
// The path in this JSON has to equal the one both benchmarks append to baseUrl, or the hold would
// not apply to their requests. The hold of 120000 ms is 80 times the 1500 ms that settle spends
// before timing starts.
const char* kHeld =
    R"({"replies": {"/android/ad/videoad/adnw_zunta.pl": {"fault": "noAnswer", "holdMs": 120000}}})";

// On failure the state is already marked as skipped with the server's error, so the caller has to
// return without entering its timing loop.
bool startHoldingServer(adserver::LocalAdServer& server, benchmark::State& state) {
    adserver::Options options;
    options.stateDir = (std::filesystem::temp_directory_path() / "web_bench").string();
    options.configJson = kHeld;
    if (!server.start(options)) {
        state.SkipWithError(server.lastError().c_str());
        return false;
    }
    return true;
}

// Lets connects and handshakes settle, so that what is measured is the idle state.
template <class Pump>
void settle(Pump pump) {
    // steady_clock keeps the deadline independent of wall-clock changes. With 2 ms of sleep per
    // round, pump runs at most about 750 times.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
    while (std::chrono::steady_clock::now() < end) {
        pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

void BM_WebPumpIdleRequests(benchmark::State& state) {
    adserver::LocalAdServer server;
    if (!startHoldingServer(server, state)) return;
    std::vector<eng::WebRequestHandle> requests;
    {
        // The client lives in a block of its own so that it is destroyed before server.stop()
        // runs.
        eng::WebClient client(server.caFile());
        const std::string url =
            server.baseUrl(adserver::Host::Android) + "/android/ad/videoad/adnw_zunta.pl";
        // The handles are kept in a vector declared outside the block, so none of them is dropped
        // while the loop is being timed.
        for (int i = 0; i < kRequests; ++i)
            requests.push_back(
                client.post(url, eng::WebForm().add("ad_network", "admob").add("ad_id", "")));
        settle([&] { client.pump(); });
        for (auto _ : state) client.pump();
        // Read after the timed loop: a figure below 100 means that some requests ended early and
        // the timing covers fewer transfers.
        state.counters["in_flight"] = static_cast<double>(client.inFlight());
    }
    server.stop();
}
BENCHMARK(BM_WebPumpIdleRequests)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// libcurl takes any return value other than the number of bytes offered as a write error and ends
// the transfer. Without a callback it would write the body to stdout.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_NaiveMultiPerformIdleRequests(benchmark::State& state) {
    adserver::LocalAdServer server;
    if (!startHoldingServer(server, state)) return;
    const std::string url =
        server.baseUrl(adserver::Host::Android) + "/android/ad/videoad/adnw_zunta.pl";
    const std::string ca = server.caFile();
    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    for (int i = 0; i < kRequests; ++i) {
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_CAINFO, ca.c_str());
        // Makes the request a POST and has libcurl copy the body, which carries the same two
        // fields as the form in the client's benchmark.
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, "ad_network=admob&ad_id=");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_multi_add_handle(multi, easy);
        handles.push_back(easy);
    }
    int running = 0;
    settle([&] { curl_multi_perform(multi, &running); });
    // curl_multi_perform does not wait for activity, so the loop times the walk over the handles
    // and no sleeping.
    for (auto _ : state) curl_multi_perform(multi, &running);
    state.counters["in_flight"] = running;
    // libcurl wants this order: each easy handle leaves the multi handle before its own clean-up,
    // and the multi handle goes last.
    for (CURL* easy : handles) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    curl_multi_cleanup(multi);
    server.stop();
}
BENCHMARK(BM_NaiveMultiPerformIdleRequests)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
