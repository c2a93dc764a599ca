// Shaping and laying out a 200-character paragraph: a label redrawn every frame hits the
// layout cache; new text pays for bidi, shaping, line breaking and atlas look-ups.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/gui/text/font_library.h"
#include "engine/gui/text/glyph_atlas.h"
#include "engine/gui/text/text_layout.h"

namespace {

// 200 characters of the consent paragraph's kind, plus one colour tag around two words.
const std::string& paragraph() {
    static const std::string text =
        "By checking off the box above, I understand that I can always withdraw my consent "
        "at any time from within Settings in the app, and I can find more information in "
        "the <color=#ffff00ff>privacy policy</color> of the company too.";
    return text;
}

eng::TextLayoutParams params() {
    eng::TextLayoutParams p;
    p.pixelSize = 18;
    p.boxWidth = 320;
    p.anchor = eng::TextAnchor::MiddleCenter;
    return p;
}

struct Fixture {
    eng::FontLibrary fonts;
    eng::GlyphAtlas atlas{fonts};
};

Fixture& fixture() {
    static Fixture f;
    return f;
}

void BM_TextLayoutCached(benchmark::State& state) {
    eng::TextLayout layout(fixture().fonts, fixture().atlas);
    layout.layout(paragraph(), params());
    for (auto _ : state) benchmark::DoNotOptimize(layout.layout(paragraph(), params()));
}
BENCHMARK(BM_TextLayoutCached);

// A fresh layout every time (atlas warm): the cost of text that was never shown before.
void BM_TextLayoutUncached(benchmark::State& state) {
    {
        eng::TextLayout warm(fixture().fonts, fixture().atlas);
        warm.layout(paragraph(), params());
    }
    for (auto _ : state) {
        eng::TextLayout layout(fixture().fonts, fixture().atlas);
        benchmark::DoNotOptimize(layout.layout(paragraph(), params()));
    }
}
BENCHMARK(BM_TextLayoutUncached);

// Baseline: the same paragraph's plain text copied, to show the floor of a keyed look-up.
void BM_TextCopyBaseline(benchmark::State& state) {
    for (auto _ : state) {
        std::string copy = paragraph();
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_TextCopyBaseline);

}  // namespace
