// GUI quads on the null backend (CPU cost of recording, sorting and batching) and partial
// texture uploads on the OpenGL backend.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"

namespace eng {

class BenchQuads : public Component {
    ENG_COMPONENT(BenchQuads, Component)
public:
    // One texture is shared by all the quads, so only the depth differs in the state they are
    // drawn with.
    std::shared_ptr<Texture> texture = std::make_shared<Texture>(8, 8, Color::white());
    int count = 1000;
    void onGUI() override {
        for (int i = 0; i < count; ++i) {
            // Depths run 0 to 6 and start again, so quad 7 goes back to depth 0 after quad 6. The
            // quads therefore arrive out of depth order and the sort has real work.
            GUI::setDepth(i % 7);
            // Forty quads to a row at a pitch of 20, each 18 wide, so neighbours never overlap.
            // Quad 85 is column 5, row 2, at (100, 40).
            GUI::drawTexture({float(i % 40) * 20, float(i / 40) * 20, 18, 18}, texture);
        }
    }
};
ENG_REGISTER(BenchQuads) {}

namespace {

void GuiThousandTexturedQuads(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    installRendering(engine, RenderBackendKind::Null);
    installGui(engine);
    auto* quads = engine.createObject("quads")->addComponent<BenchQuads>();
    quads->count = static_cast<int>(state.range(0));
    // The first frame runs untimed, so one-off work does not count.
    engine.step();
    for (auto _ : state) engine.step();
    // Counting quads as items makes the report show quads per second beside the frame time.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(GuiThousandTexturedQuads)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Baseline: the frame with no GUI at all.
void GuiEmptyFrame(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    installRendering(engine, RenderBackendKind::Null);
    installGui(engine);
    for (auto _ : state) engine.step();
}
BENCHMARK(GuiEmptyFrame)->Unit(benchmark::kMicrosecond);

void RenderPartialUpload30of1024(benchmark::State& state) {
    // The last argument 0 keeps a driver already set in the environment. It has to be set before
    // rendering is installed.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    ScreenState& s = Screen::state();
    s.width = s.windowWidth = 64;
    s.height = s.windowHeight = 64;
    installRendering(engine, RenderBackendKind::OpenGL, "bench");
    // The backend in place may differ from the one requested; without this check the figures could
    // belong to another backend.
    if (engine.subsystem<RenderSystem>()->backend().kind() != RenderBackendKind::OpenGL) {
        state.SkipWithError("no OpenGL context");
        return;
    }
    Texture texture(1024, 1024, Color::white());
    // The full white image is applied here, ahead of the loop, so its cost is not timed.
    texture.apply();
    // Each block holds 30 x 30 = 900 pixels, matching the rectangle below. Alternating between
    // them changes the alpha from one upload to the next.
    std::vector<Color32> block[2] = {std::vector<Color32>(900, Color32{0, 0, 0, 0}),
                                     std::vector<Color32>(900, Color32{0, 0, 0, 255})};
    int i = 0;
    for (auto _ : state) {
        // The remainder is at most 989, so a block ends by 1019 and stays inside the 1024 side.
        // For i = 27, x is 999 % 990 = 9 and y is 1431 % 990 = 441.
        int x = (i * 37) % 990, y = (i * 53) % 990;
        texture.setPixels32(x, y, 30, 30, block[i & 1]);
        texture.apply();
        ++i;
    }
    state.counters["bytes_per_upload"] = 30 * 30 * 4;
}
BENCHMARK(RenderPartialUpload30of1024)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
