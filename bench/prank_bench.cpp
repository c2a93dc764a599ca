// The prank toolkit's per-frame parts: a three-place digit display whose number changes every
// frame (digits rewritten and recentred each time) and a frame animation at 60 frames a second
// drawn by the GUI. Budget: 2 us a frame for both together. Measured as whole headless frames
// with and without them (the difference is their cost), and as the components' own calls.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/render/renderers.h"
#include "engine/runtime.h"
#include "prank/prank_font_numbers.h"
#include "prank/prank_frame_animation.h"

namespace {

QuorvelPrank::PrankFontNumbers* makeDisplay(eng::Engine& engine) {
    eng::GameObject* o = engine.createObject("Display");
    for (int i = 0; i < 3; ++i) {
        eng::GameObject* place = engine.createObject("Place", &o->transform());
        place->addComponent<eng::MeshRenderer>();
    }
    auto* d = o->addComponent<QuorvelPrank::PrankFontNumbers>();
    d->showLeftZeros = false;
    for (int i = 0; i < 10; ++i) {
        auto m = std::make_shared<eng::Material>();
        switch (i) {
            case 0:
                d->digit_0 = m;
                break;
            case 1:
                d->digit_1 = m;
                break;
            case 2:
                d->digit_2 = m;
                break;
            case 3:
                d->digit_3 = m;
                break;
            case 4:
                d->digit_4 = m;
                break;
            case 5:
                d->digit_5 = m;
                break;
            case 6:
                d->digit_6 = m;
                break;
            case 7:
                d->digit_7 = m;
                break;
            case 8:
                d->digit_8 = m;
                break;
            default:
                d->digit_9 = m;
                break;
        }
    }
    return d;
}

QuorvelPrank::PrankFrameAnimation* makeAnimation(eng::Engine& engine) {
    auto* a = engine.createObject("Animation")->addComponent<QuorvelPrank::PrankFrameAnimation>();
    for (int l = 0; l < 2; ++l) {
        QuorvelPrank::PrankAnimationLevel level;
        for (int f = 0; f < 4; ++f)
            level.levelAnimationFrames.push_back(std::make_shared<eng::Texture>(64, 64));
        a->animFramesLevels.push_back(level);
    }
    a->framesPerSecond = 60;
    a->loop = a->changeLevelInLoop = a->playAnimation = true;
    return a;
}

void frames(benchmark::State& state, bool withPrank) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRuntime(engine, {});
    QuorvelPrank::PrankFontNumbers* display = withPrank ? makeDisplay(engine) : nullptr;
    if (withPrank) makeAnimation(engine);
    engine.runFrames(2);
    int n = 0;
    for (auto _ : state) {
        // 1, 12, 123, 4, 45, ...: the number of visible digits changes, so the digits recentre.
        if (display) display->number = (n++ % 3 == 0) ? n % 10 : (n % 3 == 1 ? n % 100 : n % 1000);
        engine.runFrames(1);
    }
}

void BM_PrankFrameWithDisplayAndAnimation(benchmark::State& state) {
    frames(state, true);
}
BENCHMARK(BM_PrankFrameWithDisplayAndAnimation)->Unit(benchmark::kMicrosecond);

void BM_PrankFrameBaseline(benchmark::State& state) {
    frames(state, false);
}
BENCHMARK(BM_PrankFrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_PrankDigitDisplayCalls(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    QuorvelPrank::PrankFontNumbers* display = makeDisplay(engine);
    engine.runFrames(1);
    int n = 0;
    for (auto _ : state) {
        display->number = (n++ % 3 == 0) ? n % 10 : (n % 3 == 1 ? n % 100 : n % 1000);
        display->update();
        display->lateUpdate();
    }
}
BENCHMARK(BM_PrankDigitDisplayCalls)->Unit(benchmark::kNanosecond);

}  // namespace
