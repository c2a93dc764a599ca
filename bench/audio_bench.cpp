// The mixer's render loop: 32 playing sources for one second of 48 kHz stereo, rendered in
// device-sized blocks, with clips at the device rate and with clips that need resampling.
// Budget: 5 ms of CPU per second of sound. The baseline is a plain sum of the same sources
// without interpolation, a bandwidth roofline of the loop.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_mixer.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

std::shared_ptr<const eng::AudioClip> makeClip(int rate, int channels, float seconds) {
    std::vector<float> s(static_cast<size_t>(rate * seconds) * channels);
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.02f * std::sin(static_cast<float>(i) * 0.013f);
    return eng::AudioClip::create("bench", std::move(s), channels, rate);
}

void mixSeconds(benchmark::State& state, int clipRate, int channels) {
    const int voices = static_cast<int>(state.range(0));
    eng::AudioMixer mixer(kRate);
    auto clip = makeClip(clipRate, channels, 2.5f);
    eng::MixTable& t = mixer.edit();
    t.count = voices;
    for (int i = 0; i < voices; ++i) {
        t.voices[static_cast<size_t>(i)].clip = clip;
        t.voices[static_cast<size_t>(i)].generation = static_cast<uint32_t>(i + 1);
        t.voices[static_cast<size_t>(i)].start = i * 997;
        t.voices[static_cast<size_t>(i)].loop = true;
        t.voices[static_cast<size_t>(i)].gainLeft = t.voices[static_cast<size_t>(i)].gainRight =
            0.8f;
    }
    mixer.publish();
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) mixer.render(out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voice_frames/s"] = benchmark::Counter(
        static_cast<double>(voices) * kRate, benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixOneSecond48kMono(benchmark::State& s) {
    mixSeconds(s, 48000, 1);
}
void BM_MixOneSecond44kStereo(benchmark::State& s) {
    mixSeconds(s, 44100, 2);
}
void BM_MixOneSecond22kMono(benchmark::State& s) {
    mixSeconds(s, 22050, 1);
}
BENCHMARK(BM_MixOneSecond48kMono)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecond44kStereo)->Arg(32)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MixOneSecond22kMono)->Arg(32)->Unit(benchmark::kMillisecond);

// Roofline: the same 32 sources summed sample for sample, no resampling or looping checks.
void BM_MixBaselinePlainSum(benchmark::State& state) {
    auto clip = makeClip(kRate, 1, 2.5f);
    const int16_t* d = clip->samples().data();
    const float gain = 0.8f / eng::AudioClip::kFullScale;
    std::vector<float> out(2 * kBlock);
    for (auto _ : state) {
        for (int done = 0; done < kRate; done += kBlock) {
            std::fill(out.begin(), out.end(), 0.f);
            for (int v = 0; v < 32; ++v) {
                const int16_t* src = d + ((v * 997 + done) % (kRate * 2));
                for (int k = 0; k < kBlock; ++k) {
                    out[2 * k] += src[k] * gain;
                    out[2 * k + 1] += src[k] * gain;
                }
            }
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_MixBaselinePlainSum)->Unit(benchmark::kMillisecond);

}  // namespace
