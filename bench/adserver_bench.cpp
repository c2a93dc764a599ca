// Throughput of the local ad server: small form POSTs over HTTPS on loopback, on kept-alive
// connections driven by one curl multi handle.
#include "tools/adserver/local_ad_server.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Curl takes any return other than the full byte count as a write error, so the reply is dropped
// while still being reported as consumed.
size_t discard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_AdServerFormPostHttps(benchmark::State& state) {
    adserver::LocalAdServer server;
    adserver::Options options;
    options.stateDir = (std::filesystem::temp_directory_path() / "adserver_bench").string();
    if (!server.start(options)) {
        state.SkipWithError(server.lastError().c_str());
        return;
    }
    // Asked for only after start() has succeeded; the early return above comes before any curl
    // object exists, so it has nothing to clean up.
    const std::string url =
        server.baseUrl(adserver::Host::Android) + "/android/ad/videoad/adnw_zunta.pl";
    const std::string form =
        "ad_network=admob&ad_id=&app_ver=1.0&app_name=test&app_id=com.quor.preadplugintest&app_la="
        "English&cpus=8";
    const int connections = int(state.range(0));

    CURLM* multi = curl_multi_init();
    std::vector<CURL*> handles;
    for (int i = 0; i < connections; ++i) {
        CURL* h = curl_easy_init();
        curl_easy_setopt(h, CURLOPT_URL, url.c_str());
        curl_easy_setopt(h, CURLOPT_CAINFO, server.caFile().c_str());
        // Curl keeps this pointer instead of copying the text, so form must outlive every
        // transfer.
        curl_easy_setopt(h, CURLOPT_POSTFIELDS, form.c_str());
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, discard);
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        handles.push_back(h);
    }
    // Leaves room to cache one idle connection per handle, so connections survive the handles'
    // removal between batches.
    curl_multi_setopt(multi, CURLMOPT_MAXCONNECTS, long(connections));

    int64_t failures = 0, newConnections = 0;
    // One request on every handle at once; counts failed transfers and connections opened.
    const auto batch = [&] {
        for (CURL* h : handles) curl_multi_add_handle(multi, h);
        int runningCount = 0;
        do {
            curl_multi_perform(multi, &runningCount);
            // Sleeps until a socket is ready, at most 100 ms, instead of spinning; skipped once
            // nothing is running.
            if (runningCount) curl_multi_poll(multi, nullptr, 0, 100, nullptr);
        } while (runningCount);
        int queued = 0;
        // Results are read before the handles are removed, because removal invalidates their
        // messages.
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            long connects = 0;
            // Zero when the transfer reused a connection, so the sum counts only newly opened
            // ones.
            curl_easy_getinfo(msg->easy_handle, CURLINFO_NUM_CONNECTS, &connects);
            newConnections += connects;
            if (msg->data.result != CURLE_OK) ++failures;
        }
        // A handle must leave the multi before the next batch can add it again, which is what
        // restarts its request.
        for (CURL* h : handles) curl_multi_remove_handle(multi, h);
    };
    batch();  // handshakes happen here, outside the timing
    failures = newConnections = 0;
    for (auto _ : state) batch();
    // Each iteration completes one request per handle, so with 8 connections 100 iterations count
    // as 800 items.
    state.SetItemsProcessed(state.iterations() * connections);
    state.counters["failures"] = double(failures);
    state.counters["reconnects"] = double(newConnections);

    for (CURL* h : handles) curl_easy_cleanup(h);
    curl_multi_cleanup(multi);
    server.stop();
}
// Rates use wall time, since waiting in the poll costs this thread almost no CPU time.
BENCHMARK(BM_AdServerFormPostHttps)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
