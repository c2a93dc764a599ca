// The quit menu, the quit controller, the rating prompts and the social networks while closed
// (the state they spend nearly all their time in): a frame with 100 of one kind against the
// same frame with none (one quit controller, which keeps a single copy); the counter
// "perComponent" is the cost of one, in microseconds.
#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/gui/gui_system.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "promo/quit_button_controller.h"
#include "promo/quit_menu.h"
#include "promo/rate_it_automatic.h"
#include "promo/rate_it_now.h"
#include "promo/social_networks.h"

namespace qv {
namespace {

constexpr int kCopies = 100;

using Maker = std::function<void(eng::Engine&, int)>;

// The position in this table is the kind number, so the order has to match kNames and the fixed 2
// in ClosedMenusFrame. Entry 0 is empty and stands for the baseline, a frame with nothing added.
const Maker kMakers[] = {
    nullptr,
    [](eng::Engine& e, int i) {
        auto* menu = e.createObject("Quit Menu " + std::to_string(i))->addComponent<quitMenu>();
        menu->imageBackground = std::make_shared<eng::Texture>(514, 256);
        menu->Middle = true;
    },
    [](eng::Engine& e, int i) {
        // One a process: a later copy removes itself.
        e.createObject("QuitController " + std::to_string(i))->addComponent<QuitButtonController>();
    },
    [](eng::Engine& e, int i) {
        auto* r = e.createObject("Rate It Automatic " + std::to_string(i))
                      ->addComponent<RateItAutomatic>();
        r->myPanel = e.createObject("Panel " + std::to_string(i));
    },
    [](eng::Engine& e, int i) {
        auto* r = e.createObject("Rate It Now " + std::to_string(i))->addComponent<RateItNow>();
        r->myPanel = e.createObject("Panel " + std::to_string(i));
    },
    [](eng::Engine& e, int i) {
        auto* s = e.createObject("Social Networks Menu " + std::to_string(i))
                      ->addComponent<socialNetworks>();
        s->imageBackground = std::make_shared<eng::Texture>(514, 256);
    },
    [](eng::Engine& e, int i) {
        auto* icon = e.createObject("Social Networks " + std::to_string(i))
                         ->addComponent<socialNetworksIcon>();
        icon->facebookIcon = std::make_shared<eng::Texture>(128, 128);
        icon->MiddleBottom = true;
    },
};
const char* const kNames[] = {
    "none",      "quitMenu",       "QuitButtonController", "RateItAutomatic",
    "RateItNow", "socialNetworks", "socialNetworksIcon"};

// Two modes share one setup. With a null state it times 2000 steps by hand and returns the mean in
// microseconds; with a state it runs the benchmark loop and returns 0, which the caller ignores.
// Every call builds its own engine, so objects from one run cannot slow the next.
double frameMicros(int kind, int copies, benchmark::State* state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRendering(engine, eng::RenderBackendKind::Null);
    eng::installGui(engine);
    eng::installPlatform(engine, {});
    engine.scenes().setBuildList({"PrePostAd", "home", "test"});
    engine.scenes().registerBuilder("test", [](eng::Engine&) {});
    engine.scenes().loadSceneNow("test");
    // Calling an empty std::function throws, so the baseline's null entry is skipped here.
    if (kMakers[kind])
        for (int i = 0; i < copies; ++i) kMakers[kind](engine, i);
    // Ten frames go by before either kind of timing, which keeps the first frames' work out of the
    // result.
    engine.runFrames(10);
    if (!state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < 2000; ++i) engine.step();
        return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start)
                   .count() /
               2000;
    }
    for (auto _ : *state) engine.step();
    return 0;
}

void ClosedMenusFrame(benchmark::State& state) {
    const int kind = static_cast<int>(state.range(0));
    state.SetLabel(kNames[kind]);
    // Kind 2 leaves a single live copy however many are made, so dividing its cost by 100 would
    // understate it a hundredfold.
    const int copies = kind == 2 ? 1 : kCopies;
    // Both means are needed inside one benchmark, hence the hand-timed mode. A base of 5 us and 25
    // us with 100 copies gives (25 - 5) / 100 = 0.2 us each; noise can push a very cheap component
    // below zero.
    const double base = frameMicros(0, 0, nullptr), with = frameMicros(kind, copies, nullptr);
    // The time reported for the benchmark itself is the whole frame with the copies in it, not the
    // difference.
    frameMicros(kind, copies, &state);
    state.counters["perComponent"] = (with - base) / copies;
}
// Kind 0 is left out because each run measures it as its own base.
BENCHMARK(ClosedMenusFrame)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace qv
