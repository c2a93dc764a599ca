// Every control a child taps is big enough for a small finger on every screen shape: at least
// 9 mm on its shorter side, at least 2 mm from its neighbours, and none within 5 mm of the
// bottom edge, where the wrist rests. Millimetres come from the controls' rectangles as the
// frame recorded them (canvas buttons, the GUI's buttons, the home eggs' colliders seen
// through the camera) and the screen's density.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_labels.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/egg_roster.h"
#include "game/shelf_layout.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

constexpr float kShortestSideMm = 9, kGapMm = 2, kBottomEdgeMm = 5;

const ScreenShape kShapes[] = {
    {"Phone", 1080, 1920, 420},           {"PhoneLandscape", 1920, 1080, 420},
    {"SmallPhone", 720, 1280, 320},       {"SlowPhone", 480, 800, 240},
    {"TabletLandscape", 2048, 1536, 264}, {"TabletPortrait", 1536, 2048, 264},
};

// A control in screen pixels from the top left.
struct Target {
    std::string name;
    eng::Rect rect;
};

std::string describe(const Target& t) {
    const eng::Rect& r = t.rect;
    return t.name + " [" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + "]";
}

// The distance between two rectangles: 0 when they touch or overlap.
float gap(const eng::Rect& a, const eng::Rect& b) {
    const float dx = std::max({0.f, b.x - a.xMax(), a.x - b.xMax()});
    const float dy = std::max({0.f, b.y - a.yMax(), a.y - b.yMax()});
    return std::max(dx, dy);
}

class FingerTargets : public ScenesOnScreen {
protected:
    float mm(float pixels) const { return pixels / GetParam().dpi * 25.4f; }

    // The buttons of the game's canvas that take a tap now.
    std::vector<Target> canvasButtons() {
        std::vector<Target> out;
        for (eng::Button* button : engine().findComponents<eng::Button>()) {
            if (!button->isActiveAndEnabled()) continue;
            eng::GameObject& o = button->gameObject();
            eng::Transform* root = &o.transform();
            while (root->parent()) root = root->parent();
            if (root->gameObject().name() != "Canvas") continue;
            const eng::Rect r = o.getComponent<eng::RectTransform>()->visibleScreenRect();
            if (r.width > 0 && r.height > 0) out.push_back({o.name(), r});
        }
        return out;
    }

    // The home eggs' colliders as the camera shows them.
    std::vector<Target> eggs() {
        std::vector<Target> out;
        eng::Camera* camera = eng::Camera::main();
        for (EggSelection* egg : engine().findComponents<EggSelection>()) {
            auto* sphere = egg->getComponent<eng::SphereCollider>();
            if (!camera || !sphere || !egg->gameObject().activeInHierarchy()) continue;
            const glm::vec3 centre = egg->transform().position();
            const float radius = sphere->radius * egg->transform().lossyScale().x;
            const glm::vec3 lo = camera->worldToScreenPoint(centre - glm::vec3(radius, radius, 0));
            const glm::vec3 hi = camera->worldToScreenPoint(centre + glm::vec3(radius, radius, 0));
            const float h = static_cast<float>(eng::Screen::height());
            out.push_back({egg->gameObject().name(), {lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y}});
        }
        return out;
    }

    // The GUI's buttons with one of `labels` drawn in the last frame.
    static std::vector<Target> guiButtons(const std::vector<std::string>& labels) {
        std::vector<Target> out;
        for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
            if (l.takesInput && std::find(labels.begin(), labels.end(), l.label) != labels.end())
                out.push_back({"GUI \"" + l.label + "\"", l.rect});
        return out;
    }

    void expectFingerSized(const std::vector<Target>& targets, const std::string& what) {
        SCOPED_TRACE(what);
        const float h = static_cast<float>(eng::Screen::height());
        for (const Target& t : targets) {
            EXPECT_GE(mm(std::min(t.rect.width, t.rect.height)), kShortestSideMm)
                << describe(t) << " is too small for a finger";
            EXPECT_GE(mm(h - t.rect.yMax()), kBottomEdgeMm)
                << describe(t) << " lies where the wrist rests";
        }
        for (size_t i = 0; i < targets.size(); ++i)
            for (size_t j = i + 1; j < targets.size(); ++j)
                EXPECT_GE(mm(gap(targets[i].rect, targets[j].rect)), kGapMm)
                    << describe(targets[i]) << " is too close to " << describe(targets[j]);
    }
};

// Where the 25 eggs do not fit at a finger's size, they stand on pages of the shelf; every
// page is checked, and every egg shows on one of them.
TEST_P(FingerTargets, HomeEggsAndButtonsOnEveryPageOfTheShelf) {
    load("home");
    auto* shelf = engine().findComponent<ShelfLayout>();
    ASSERT_NE(shelf, nullptr);
    std::set<std::string> shown;
    for (int page = 0; page < shelf->pages(); ++page) {
        ASSERT_EQ(shelf->page(), page);
        std::vector<Target> all = eggs();
        ASSERT_FALSE(all.empty()) << "page " << page;
        for (const Target& egg : all) shown.insert(egg.name);
        const std::vector<Target> buttons = canvasButtons();
        all.insert(all.end(), buttons.begin(), buttons.end());
        expectFingerSized(all, "home, page " + std::to_string(page));
        const bool more = std::any_of(buttons.begin(), buttons.end(),
                                      [](const Target& t) { return t.name == "More Eggs"; });
        EXPECT_EQ(more, shelf->pages() > 1) << "the next page's button shows with pages";
        if (more) {
            ASSERT_TRUE(play("tap-object \"More Eggs\"\nframes 2\n"));
        }
    }
    EXPECT_EQ(shelf->page(), 0) << "the last page turns back to the first";
    EXPECT_EQ(shown.size(), 25u) << "every egg shows on a page";
}

TEST_P(FingerTargets, PlaySceneButtons) {
    load("test");
    if (eng::GameObject* first = at("Canvas/Tutorial1")) first->setActive(false);
    frames(2);
    const std::vector<Target> buttons = canvasButtons();
    for (const char* name : {"Home", "Rotate Left", "Rotate Right", "Shake"})
        EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                                [&](const Target& t) { return t.name == name; }))
            << name << " does not take a tap";
    expectFingerSized(buttons, "play scene");
}

TEST_P(FingerTargets, AlbumOverviewAndPages) {
    load("Album");
    expectFingerSized(canvasButtons(), "Album");
    for (const char* page : kAlbumPages) {
        load(page);
        expectFingerSized(canvasButtons(), page);
    }
}

TEST_P(FingerTargets, QuitMenuButtons) {
    load("home");
    ASSERT_TRUE(play("key back press\nframes 3\n"));
    const std::vector<Target> buttons = guiButtons({"quit", "more", "cancel"});
    ASSERT_EQ(buttons.size(), 3u) << "the back key opens the quit menu";
    expectFingerSized(buttons, "quit menu");
}

INSTANTIATE_TEST_SUITE_P(Shapes, FingerTargets, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv::test
