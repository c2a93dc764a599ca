// Targets for a child's finger in the shipped play scene: the home, rotate and shake buttons are
// at least 9 mm on their shorter side, at least 2 mm apart, and none lies within 5 mm of the
// bottom edge where the wrist rests; millimetres from the controls' screen rectangles and the
// screen's density, on every screen shape the screenshots play and on a small phone.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "engine/render/screen.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

struct Screen {
    const char* name;
    int width, height;
    float dpi;
};

constexpr float kSmallestSide = 9, kSmallestGap = 2, kWristEdge = 5;

// The distance between two rectangles (0 when they touch or overlap), in pixels.
float gap(const eng::Rect& a, const eng::Rect& b) {
    const float dx = std::max({0.f, b.x - a.xMax(), a.x - b.xMax()});
    const float dy = std::max({0.f, b.y - a.yMax(), a.y - b.yMax()});
    return std::sqrt(dx * dx + dy * dy);
}

class FingerTargets : public SceneFiles, public ::testing::WithParamInterface<Screen> {};

TEST_P(FingerTargets, ThePlaySceneButtonsAreFingerSizedApartAndClearOfTheWrist) {
    eng::Screen::state().width = GetParam().width;
    eng::Screen::state().height = GetParam().height;
    eng::Screen::state().dpi = GetParam().dpi;
    eng::Settings::setInt("isFirstLoaded", 1);
    ASSERT_TRUE(engine().scenes().loadSceneNow("test"));
    frames(2);
    const float perMm = GetParam().dpi / 25.4f;
    const char* names[] = {"Canvas/Home", "Canvas/Rotate Left", "Canvas/Rotate Right",
                           "Canvas/Shake"};
    std::vector<eng::Rect> rects;
    for (const char* name : names) {
        eng::GameObject* o = at(name);
        ASSERT_NE(o, nullptr) << name;
        const eng::Rect r = o->getComponent<eng::RectTransform>()->screenRect();
        rects.push_back(r);
        EXPECT_GE(std::min(r.width, r.height) / perMm, kSmallestSide) << name;
        EXPECT_GE((static_cast<float>(GetParam().height) - r.yMax()) / perMm, kWristEdge)
            << name << " lies by the bottom edge";
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_GE(gap(rects[i], rects[j]) / perMm, kSmallestGap)
                << names[i] << " and " << names[j];
}

INSTANTIATE_TEST_SUITE_P(Screens, FingerTargets,
                         ::testing::Values(Screen{"Phone", 1080, 1920, 420},
                                           Screen{"PhoneLandscape", 1920, 1080, 420},
                                           Screen{"SmallPhone", 720, 1280, 320},
                                           Screen{"Slow", 480, 800, 240},
                                           Screen{"TabletLandscape", 2048, 1536, 264},
                                           Screen{"TabletPortrait", 1536, 2048, 264}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace qv::test
