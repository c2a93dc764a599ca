// The consent dialog's texts in each language: the first draw pays for shaping and for
// rasterising the glyphs into a cold atlas; later frames of the open dialog draw from the
// layout cache. Measured on the null renderer at the phone's size.
#include <benchmark/benchmark.h>

#include <string>

#include "consent/consent_texts.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/screen_scale.h"
#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/text_layout.h"
#include "engine/render/render_system.h"

namespace {

// The dialog's texts: statement, accept, accepted, confirm, paragraph; index == count: Hindi.
const eng::TextRow<qv::ConsentText>& textsOf(int64_t index) {
    return qv::consentTexts().rows()[static_cast<size_t>(index)];
}

std::string nameOf(int64_t index) {
    return std::string(eng::textLanguageName(textsOf(index).language));
}

eng::TextLayoutParams params(int pixelSize, float width) {
    eng::TextLayoutParams p;
    p.pixelSize = pixelSize;
    p.boxWidth = width;
    p.anchor = eng::TextAnchor::MiddleCenter;
    return p;
}

// Every iteration lays the dialog out on a new, empty atlas (the fonts stay loaded, as they
// are once the app shows any text).
void BM_ConsentDialogFirstDraw(benchmark::State& state) {
    const eng::TextRow<qv::ConsentText>& t = textsOf(state.range(0));
    const std::string statement = qv::withCompanyName(t[qv::ConsentText::Statement], "Quorvel");
    const std::string policy = qv::withCompanyName(t[qv::ConsentText::Policy], "Quorvel");
    eng::FontLibrary fonts;
    for (auto _ : state) {
        eng::GlyphAtlas atlas{fonts};
        eng::TextLayout layout(fonts, atlas);
        benchmark::DoNotOptimize(layout.layout(statement, params(46, 930)));
        benchmark::DoNotOptimize(layout.layout(t[qv::ConsentText::Accept], params(52, 550)));
        benchmark::DoNotOptimize(layout.layout(t[qv::ConsentText::Accepted], params(52, 550)));
        benchmark::DoNotOptimize(layout.layout(t[qv::ConsentText::Confirm], params(72, 460)));
        benchmark::DoNotOptimize(layout.layout(policy, params(38, 930)));
    }
    state.SetLabel(nameOf(state.range(0)));
}
BENCHMARK(BM_ConsentDialogFirstDraw)
    ->DenseRange(0, static_cast<int>(qv::consentTexts().rows().size()) - 1)
    ->Unit(benchmark::kMillisecond);

// A frame of the open dialog: a scaled canvas with its five texts, drawn each frame.
void BM_ConsentDialogLaterFrame(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRendering(engine, eng::RenderBackendKind::Null);
    eng::installGui(engine);
    const eng::TextRow<qv::ConsentText>& t = textsOf(state.range(0));
    eng::GameObject* canvas = engine.createObject("GDPR");
    canvas->addComponent<eng::Canvas>();
    canvas->addComponent<eng::CanvasScaler>();
    auto text = [&](const std::string& s, int size, float y0, float y1) {
        eng::GameObject* o = engine.createObject("text", &canvas->transform());
        auto* rt = o->addComponent<eng::RectTransform>();
        rt->anchorMin = {0.07f, y0};
        rt->anchorMax = {0.93f, y1};
        rt->sizeDelta = {0, 0};
        auto* label = o->addComponent<eng::Text>();
        label->text = s;
        label->fontSize = size;
        label->alignment = eng::TextAnchor::MiddleCenter;
    };
    text(qv::withCompanyName(t[qv::ConsentText::Statement], "Quorvel"), 46, 0.58f, 0.95f);
    text(std::string(t[qv::ConsentText::Accept]), 52, 0.45f, 0.55f);
    text(std::string(t[qv::ConsentText::Confirm]), 72, 0.32f, 0.41f);
    text(qv::withCompanyName(t[qv::ConsentText::Policy], "Quorvel"), 38, 0.03f, 0.29f);
    engine.step();
    for (auto _ : state) engine.step();
    state.SetLabel(nameOf(state.range(0)));
}
BENCHMARK(BM_ConsentDialogLaterFrame)
    ->DenseRange(0, static_cast<int>(qv::consentTexts().rows().size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// Baseline: an empty frame of the same engine, the floor a frame of the dialog stands on.
void BM_EmptyFrameBaseline(benchmark::State& state) {
    eng::log::setConsoleLevel(eng::LogLevel::Error);
    eng::Engine engine;
    eng::installRendering(engine, eng::RenderBackendKind::Null);
    eng::installGui(engine);
    engine.step();
    for (auto _ : state) engine.step();
}
BENCHMARK(BM_EmptyFrameBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
