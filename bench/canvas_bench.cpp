// A scroll view of 125 year cells (picture, label, button), as the age gate shows it, laid out
// and drawn on the null backend; beside it the same cells drawn without the scroll view (every
// cell drawn, no clipping) and a copy of the drawn vertices, the memory floor of the frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/screen_scale.h"
#include "engine/gui/scroll_view.h"
#include "engine/render/render_system.h"

namespace eng {
namespace {

struct YearList {
    Engine engine;
    ScrollView* view = nullptr;
    explicit YearList(bool scrolled) {
        log::setConsoleLevel(LogLevel::Error);
        installRendering(engine, RenderBackendKind::Null);
        installGui(engine);
        GameObject* canvas = engine.createObject("Canvas");
        canvas->addComponent<Canvas>();
        canvas->addComponent<CanvasScaler>();
        GameObject* viewport = engine.createObject("viewport", &canvas->transform());
        auto* vrt = viewport->addComponent<RectTransform>();
        vrt->sizeDelta = {700, 900};
        viewport->addComponent<Image>();
        if (scrolled) view = viewport->addComponent<ScrollView>();
        GameObject* content = engine.createObject("content", &viewport->transform());
        auto* crt = content->addComponent<RectTransform>();
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        content->addComponent<VerticalLayoutGroup>()->spacing = 4;
        if (view) view->content = Ref<RectTransform>(crt);
        for (int year = 2025; year > 1900; --year) {
            GameObject* cell =
                engine.createObject("YEAR " + std::to_string(year), &content->transform());
            cell->addComponent<RectTransform>()->sizeDelta = {0, 110};
            cell->addComponent<Image>();
            cell->addComponent<Button>();
            GameObject* label = engine.createObject("label", &cell->transform());
            auto* lrt = label->addComponent<RectTransform>();
            lrt->anchorMin = {0, 0};
            lrt->anchorMax = {1, 1};
            lrt->sizeDelta = {0, 0};
            auto* text = label->addComponent<Text>();
            text->text = std::to_string(year);
            text->fontSize = 60;
            text->alignment = TextAnchor::MiddleCenter;
            text->color = Color::black();
        }
        if (view) view->setNormalizedPosition({0, 0.8f});
        DrawList2D warm;
        drawCanvases(warm);  // shapes the labels once, as the first frame does
    }
};

// Lays out and draws the list's canvases, in a scroll view or stacked.
void drawCells(benchmark::State& state, bool inScrollView) {
    YearList list(inScrollView);
    DrawList2D out;
    for (auto _ : state) {
        out.clear();
        drawCanvases(out);
        benchmark::DoNotOptimize(out.vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(out.vertices().size());
}

void CanvasScrollView125Cells(benchmark::State& state) {
    drawCells(state, true);
}
BENCHMARK(CanvasScrollView125Cells)->Unit(benchmark::kMicrosecond);

// The whole frame around it: input dispatch (a second layout and hit test), drawing, the GUI.
void CanvasScrollView125CellsFrame(benchmark::State& state) {
    YearList list(true);
    for (auto _ : state) list.engine.step();
}
BENCHMARK(CanvasScrollView125CellsFrame)->Unit(benchmark::kMicrosecond);

// Baseline: the same cells stacked without a scroll view, so every cell and label is drawn.
void CanvasList125CellsUnclipped(benchmark::State& state) {
    drawCells(state, false);
}
BENCHMARK(CanvasList125CellsUnclipped)->Unit(benchmark::kMicrosecond);

// Floor: copying the scroll view's drawn vertices once, what writing them costs at memory speed.
void CanvasScrollViewVertexCopy(benchmark::State& state) {
    YearList list(true);
    DrawList2D drawn;
    drawCanvases(drawn);
    std::vector<Vertex2D> copy(drawn.vertices().size());
    for (auto _ : state) {
        std::copy(drawn.vertices().begin(), drawn.vertices().end(), copy.begin());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(
        static_cast<int64_t>(state.iterations() * copy.size() * sizeof(Vertex2D)));
}
BENCHMARK(CanvasScrollViewVertexCopy)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace eng
