// Scratching a 1024 x 1024 foil half: one brush stamp with the coverage update, kept stamp by
// stamp, beside the literal full recount (read every pixel back, sum every 5th alpha) and a
// plain memory pass over the texture as the roofline of any full recount.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "game/scratch_brush.h"
#include "game/scratch_coverage.h"

namespace {

constexpr int kSide = 1024;
constexpr int kBrush = 30;

std::vector<eng::Color32> opaqueFoil() {
    return std::vector<eng::Color32>(kSide * kSide, {180, 40, 90, 255});
}

// Brush centres spread over the foil, edges included, so successive stamps touch fresh pixels.
glm::vec2 centre(size_t i) {
    return {static_cast<float>((i * 37) % kSide), static_cast<float>((i * 101) % kSide)};
}

void BM_StampWithKeptCoverage(benchmark::State& state) {
    qv::scratch::ScratchSurface surface(opaqueFoil(), kSide, kSide, 5);
    size_t i = 0;
    for (auto _ : state) {
        surface.stamp(centre(i++), kBrush);
        benchmark::DoNotOptimize(surface.completion());
    }
}
BENCHMARK(BM_StampWithKeptCoverage);

void BM_StampWithFullRecount_Literal(benchmark::State& state) {
    std::vector<eng::Color32> tex = opaqueFoil();
    const size_t pixelCount = tex.size();
    size_t i = 0;
    for (auto _ : state) {
        qv::scratch::stamp(tex, kSide, kSide, centre(i++), kBrush);
        std::vector<eng::Color32> readBack = tex;  // all pixels of the working copy, read back
        benchmark::DoNotOptimize(qv::scratch::completion(readBack, pixelCount, 5));
    }
}
BENCHMARK(BM_StampWithFullRecount_Literal)->Unit(benchmark::kMicrosecond);

// Reads the texture's bytes once as 64-bit words into eight independent sums, so that neither
// an add chain nor the loop limits it: the time is what reading the bytes from memory costs.
void BM_Roofline_MemoryPassOverTexture(benchmark::State& state) {
    std::vector<uint64_t> words(kSide * kSide / 2, 0xff5a28b4ff5a28b4u);
    for (auto _ : state) {
        uint64_t sum[8] = {};
        for (size_t i = 0; i < words.size(); i += 8)
            for (size_t k = 0; k < 8; ++k) sum[k] += words[i + k];
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kSide * kSide * 4);
}
BENCHMARK(BM_Roofline_MemoryPassOverTexture)->Unit(benchmark::kMicrosecond);

// One refresh after a frame's stroke of 10 stamps: the changed rectangle copied into the shown
// texture, beside copying the whole foil as a full upload would.
void BM_RefreshChangedRectangle(benchmark::State& state) {
    qv::scratch::ScratchSurface surface(opaqueFoil(), kSide, kSide, 5);
    eng::Texture tex(kSide, kSide);
    std::vector<eng::Color32> block;
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec2 start = centre(i++);
        for (int s = 0; s < 10; ++s) surface.stamp(start + glm::vec2(s, 0), kBrush);
        const eng::PixelRect r = surface.takeDirty();
        block.resize(static_cast<size_t>(r.w) * r.h);
        for (int row = 0; row < r.h; ++row)
            std::memcpy(&block[static_cast<size_t>(row) * r.w],
                        &surface.pixels()[static_cast<size_t>(r.y + row) * kSide + r.x],
                        static_cast<size_t>(r.w) * sizeof(eng::Color32));
        tex.setPixels32(r.x, r.y, r.w, r.h, block);
        tex.apply();
    }
}
BENCHMARK(BM_RefreshChangedRectangle)->Unit(benchmark::kMicrosecond);

void BM_RefreshWholeTexture_Literal(benchmark::State& state) {
    qv::scratch::ScratchSurface surface(opaqueFoil(), kSide, kSide, 5);
    eng::Texture tex(kSide, kSide);
    size_t i = 0;
    for (auto _ : state) {
        const glm::vec2 start = centre(i++);
        for (int s = 0; s < 10; ++s) surface.stamp(start + glm::vec2(s, 0), kBrush);
        tex.setPixels32(surface.pixels());
        tex.apply();
    }
}
BENCHMARK(BM_RefreshWholeTexture_Literal)->Unit(benchmark::kMicrosecond);

}  // namespace
