// A frame of 200 GUI controls with and without the labels that scripted play records: the
// difference is what a script or a recording costs a frame.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_labels.h"
#include "engine/gui/gui_system.h"
#include "engine/render/render_system.h"

namespace eng {

// Captions and picture are made once and reused by every onGUI call, so building strings is not
// part of the frame cost.
class BenchLabelled : public Component {
    ENG_COMPONENT(BenchLabelled, Component)
public:
    int count = 200;
    std::vector<std::string> texts;
    std::shared_ptr<Texture> picture = std::make_shared<Texture>(8, 8, Color::white());
    void awake() override {
        picture->name = "_QuorvelBasic/pp/pread_portrait_fallback";
        for (int i = 0; i < count; ++i)
            texts.push_back(i % 2 ? "Button " + std::to_string(i)
                                  : "A longer caption number " + std::to_string(i));
    }
    void onGUI() override {
        for (int i = 0; i < count; ++i) {
            // Ten columns, 100 x 60 apart; the integer division i / 10 picks the row. Control 37
            // is in column 7, row 3, at (700, 180). At 90 x 50 the controls leave gaps of 10 and
            // never overlap.
            Rect r{static_cast<float>(i % 10) * 100, static_cast<float>(i / 10) * 60, 90, 50};
            // With 200 controls each of the four kinds is drawn 50 times. Control 4 is a button
            // with a long caption, control 5 a label with a short one.
            switch (i % 4) {
                case 0:
                    GUI::button(r, texts[i]);
                    break;
                case 1:
                    GUI::label(r, texts[i]);
                    break;
                case 2:
                    GUI::drawTexture(r, picture);
                    break;
                default:
                    GUI::button(r, picture);
                    break;
            }
        }
    }
};
ENG_REGISTER(BenchLabelled) {}

namespace {

void GuiTwoHundredControls(benchmark::State& state) {
    log::setConsoleLevel(LogLevel::Error);
    Engine engine;
    installRendering(engine, RenderBackendKind::Null);
    installGui(engine);
    engine.createObject("controls")->addComponent<BenchLabelled>();
    // Set in both runs, also to false, because the switch is static and not tied to this engine.
    // It comes before the first, untimed step, so that every timed frame has the same setting.
    GuiLabels::setRecording(state.range(0) != 0);
    engine.step();
    for (auto _ : state) engine.step();
    state.counters["labels"] = static_cast<double>(GuiLabels::lastFrame().size());
}
BENCHMARK(GuiTwoHundredControls)
    ->ArgName("recording")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
