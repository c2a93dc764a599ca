// The house interstitial preparing a phone-sized picture: the list and a 1080 x 1920 JPEG fetched
// from the local ad server over HTTPS, decoded and written to the media cache, and the same
// picture read back from the cache on the next launch. Every frame of the preparation is timed
// in wall time and in the main thread's processor time: "worst_frame_ms" and "worst_frame_cpu_ms"
// are the longest frame of all iterations, which must stay under 16 ms (on a loaded machine the
// wall time also holds the time the thread waited for a processor). Beside it, the naive way: the
// same JPEG decoded on the main thread in one go, which is what a frame would cost without the
// decoder thread.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <thread>

#include <time.h>

#include "ads/quorvel_interstitial.h"
#include "engine/core/log.h"
#include "engine/platform/platform.h"
#include "engine/render/picture_decoder.h"
#include "engine/runtime.h"
#include "services/ad_server.h"
#include "services/global_variables.h"
#include "support/picture_bytes.h"
#include "tools/adserver/local_ad_server.h"

namespace {

namespace fs = std::filesystem;

// A picture with the detail of a real advert (gradients, shapes, noise), so that the JPEG has a
// realistic size and decoding cost.
std::vector<uint8_t> phoneJpeg() {
    constexpr int kW = 1080, kH = 1920;
    eng::Texture t(kW, kH);
    std::vector<eng::Color32> pixels(static_cast<size_t>(kW) * kH);
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> noise(0, 6);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const int dx = x - kW / 2, dy = y - kH / 3;
            const bool disc = dx * dx + dy * dy < 400 * 400;
            const auto v = [&](int base) {
                return static_cast<uint8_t>(std::clamp(base + noise(rng), 0, 255));
            };
            pixels[static_cast<size_t>(y) * kW + x] =
                disc ? eng::Color32{v(215), v(200), v(40), 255}
                     : eng::Color32{v(30 + x / 8), v(140 + y / 20), v(70), 255};
        }
    t.setPixels32(pixels);
    return eng::test::jpegOf(t);
}

std::string hexOf(const std::vector<uint8_t>& bytes) {
    static const char* digits = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (uint8_t b : bytes) {
        hex += digits[b >> 4];
        hex += digits[b & 15];
    }
    return hex;
}

struct Preparation {
    bool ready = false;
    double worstFrameMs = 0;  // wall time
    double worstFrameCpuMs =
        0;  // the main thread's own processor time, whatever the machine's load
    int frames = 0;
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// One launch on `data`: the house interstitial prepares its picture; every frame is timed.
Preparation prepare(adserver::LocalAdServer& server, const std::string& data) {
    eng::EngineConfig config;
    config.dataDir = data;
    eng::Engine engine(config);
    eng::RuntimeOptions options;
    options.platform.caFile = server.caFile();
    options.platform.reachability = eng::NetworkReachability::ReachableViaLocalAreaNetwork;
    eng::installRuntime(engine, options);
    qv::AdServerHosts& hosts = qv::AdServer::hosts();
    hosts.android = server.baseUrl(adserver::Host::Android);
    hosts.androidTls = server.baseUrl(adserver::Host::AndroidTls);
    auto* global = engine.createObject(std::string(qv::GlobalVariables::kObjectName))
                       ->addComponent<qv::GlobalVariables>();
    global->global_app_name = "Surprise Eggs";
    global->global_app_query = "app_name=Surprise Eggs&os=android";
    auto* house =
        engine.createObject("Quorvel Interstitial")->addComponent<qv::quorvelInterstitial>();
    house->interstitialActive = true;

    Preparation out;
    for (; out.frames < 5000 && house->isReady.empty(); ++out.frames) {
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadCpuMs();
        engine.runFrames(1);
        const double cpu = threadCpuMs() - cpuStart;
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        out.worstFrameMs = std::max(out.worstFrameMs, wall);
        out.worstFrameCpuMs = std::max(out.worstFrameCpuMs, cpu);
        // A device's frame lasts its 16 ms whatever it does; the transfer and the decoder thread
        // go on meanwhile.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    out.ready =
        !house->isReady.empty() && house->ImagePortrait && house->ImagePortrait->width() == 1080;
    return out;
}

void BM_HousePicturePreparation(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    const bool cached = state.range(0) != 0;
    const std::vector<uint8_t> jpeg = phoneJpeg();
    adserver::LocalAdServer server;
    adserver::Options options;
    options.stateDir = (fs::temp_directory_path() / "house_bench_server").string();
    options.configJson =
        R"({"replies": {"/android/ad/interstitial/interstitial_zunta.pl": {"body": )"
        R"("phone§x§{base}/android/ad/interstitial/img/com.quorvel.pirateships.jpg§y§§"},)"
        R"("/android/ad/interstitial/img/com.quorvel.pirateships.jpg": {"bodyHex": ")" +
        hexOf(jpeg) + "\"}}}";
    if (!server.start(options)) {
        state.SkipWithError(server.lastError().c_str());
        return;
    }
    const std::string data = (fs::temp_directory_path() / "house_bench_data").string();
    double worst = 0, worstCpu = 0;
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        if (cached && !prepare(server, data).ready) {
            state.SkipWithError("the picture did not reach the cache");
            return;
        }
        state.ResumeTiming();
        const Preparation p = prepare(server, data);
        if (!p.ready) {
            state.SkipWithError("the house interstitial did not get its picture");
            return;
        }
        worst = std::max(worst, p.worstFrameMs);
        worstCpu = std::max(worstCpu, p.worstFrameCpuMs);
        frames = p.frames;
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["worst_frame_cpu_ms"] = worstCpu;
    state.counters["frames"] = frames;
    state.counters["jpeg_kb"] = static_cast<double>(jpeg.size()) / 1024;
}
BENCHMARK(BM_HousePicturePreparation)
    ->ArgName("cached")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

// Naive baseline: the whole decode inside one frame on the main thread.
void BM_HousePictureDecodeOnTheMainThread(benchmark::State& state) {
    const std::vector<uint8_t> jpeg = phoneJpeg();
    for (auto _ : state) {
        eng::DecodedPicture picture;
        std::string error;
        if (!eng::decodePicture(jpeg, picture, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        benchmark::DoNotOptimize(picture.pixels.data());
    }
}
BENCHMARK(BM_HousePictureDecodeOnTheMainThread)->Unit(benchmark::kMillisecond);

}  // namespace
