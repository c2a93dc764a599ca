// Every screen of the game fits every phone and tablet: on each screen size, no control of the
// game lies outside the screen and no two tappable controls overlap, read from the canvas's
// own rectangles, the immediate-mode GUI's recorded controls and the home eggs' colliders seen
// through the camera. A hint panel is stacked over everything on purpose: it must cover the
// whole screen, and its picture and text must lie on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/settings.h"
#include "engine/gui/canvas.h"
#include "engine/gui/gui_labels.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "game/album_page_button.h"
#include "game/egg_roster.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

const ScreenShape kSizes[] = {
    {"Phone", 1080, 1920, 420},          {"SmallPhone", 720, 1280, 320},
    {"SlowPhone", 480, 800, 240},        {"TabletLandscape", 2048, 1536, 264},
    {"TabletPortrait", 1536, 2048, 264},
};

// A control on screen, in GUI pixels from the top left.
struct Control {
    std::string name;
    eng::Rect rect;
    bool tappable = false;
    bool game = false;  // the game's own; the framework's panels are checked by their own tests
};

std::string describe(const Control& c) {
    const eng::Rect& r = c.rect;
    return c.name + " [" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " +
           std::to_string(r.width) + " x " + std::to_string(r.height) + "]";
}

float overlap(const eng::Rect& a, const eng::Rect& b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.x, b.x);
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.y, b.y);
    return w > 1 && h > 1 ? w * h : 0;
}

std::string pathOf(const eng::GameObject& o) {
    std::string path = o.name();
    for (eng::Transform* t = o.transform().parent(); t; t = t->parent())
        path = t->gameObject().name() + "/" + path;
    return path;
}

class ScreenFit : public ScenesOnScreen {
protected:
    // The visible canvas elements, the GUI's controls and the home eggs of the last frame.
    std::vector<Control> controls() {
        std::vector<Control> out;
        for (eng::RectTransform* rt : engine().findComponents<eng::RectTransform>()) {
            eng::GameObject& o = rt->gameObject();
            auto* graphic = o.getComponent<eng::Graphic>();
            if (!graphic || !graphic->isActiveAndEnabled() || graphic->color.a <= 0 ||
                o.getComponent<eng::Canvas>())
                continue;
            eng::Transform* root = &o.transform();
            while (root->parent()) root = root->parent();
            auto* button = o.getComponent<eng::Button>();
            out.push_back({pathOf(o), rt->visibleScreenRect(),
                           button && button->isActiveAndEnabled(),
                           root->gameObject().name() == "Canvas"});
        }
        for (const eng::GuiControlLabel& l : eng::GuiLabels::lastFrame())
            if (l.alpha > 0 && l.rect.width > 0 && l.rect.height > 0)
                out.push_back({"GUI \"" + l.label + "\"", l.rect, l.takesInput, false});
        eng::Camera* camera = eng::Camera::main();
        for (EggSelection* egg : engine().findComponents<EggSelection>()) {
            auto* sphere = egg->getComponent<eng::SphereCollider>();
            if (!camera || !sphere) continue;
            const glm::vec3 centre = egg->transform().position();
            const float radius = sphere->radius * egg->transform().lossyScale().x;
            const glm::vec3 lo = camera->worldToScreenPoint(centre - glm::vec3(radius, radius, 0));
            const glm::vec3 hi = camera->worldToScreenPoint(centre + glm::vec3(radius, radius, 0));
            const float h = static_cast<float>(eng::Screen::height());
            out.push_back({pathOf(egg->gameObject()),
                           {lo.x, h - hi.y, hi.x - lo.x, hi.y - lo.y},
                           true,
                           true});
        }
        return out;
    }

    // The game's controls lie on the screen, and no tappable control of the game overlaps
    // another tappable control.
    void expectFits(const std::string& what) {
        SCOPED_TRACE(what);
        const auto all = controls();
        const float w = static_cast<float>(eng::Screen::width()),
                    h = static_cast<float>(eng::Screen::height());
        for (const Control& c : all) {
            if (!c.game) continue;
            const eng::Rect& r = c.rect;
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f &&
                        r.yMax() <= h + 0.5f)
                << describe(c) << " is not all on the " << w << " x " << h << " screen";
        }
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                const Control &a = all[i], &b = all[j];
                if (!a.tappable || !b.tappable || !(a.game || b.game)) continue;
                EXPECT_EQ(overlap(a.rect, b.rect), 0) << describe(a) << " overlaps " << describe(b);
            }
    }

    // An open hint covers the whole screen, and what it shows lies on it.
    void expectHintFits(const std::string& panel) {
        SCOPED_TRACE(panel);
        eng::GameObject* hint = at("Canvas/" + panel);
        ASSERT_TRUE(hint);
        hint->setActive(true);
        frames(2);
        const float w = static_cast<float>(eng::Screen::width()),
                    h = static_cast<float>(eng::Screen::height());
        const eng::Rect cover = hint->getComponent<eng::RectTransform>()->screenRect();
        EXPECT_LE(cover.x, 0.5f);
        EXPECT_LE(cover.y, 0.5f);
        EXPECT_GE(cover.xMax(), w - 0.5f);
        EXPECT_GE(cover.yMax(), h - 0.5f);
        for (eng::RectTransform* rt : hint->getComponentsInChildren<eng::RectTransform>()) {
            const eng::Rect r = rt->screenRect();
            EXPECT_TRUE(r.x >= -0.5f && r.y >= -0.5f && r.xMax() <= w + 0.5f &&
                        r.yMax() <= h + 0.5f)
                << pathOf(rt->gameObject()) << " is not all on the screen";
        }
        hint->setActive(false);
        frames(1);
    }
};

TEST_P(ScreenFit, Home) {
    load("home");
    ASSERT_EQ(engine().findComponents<EggSelection>(true).size(), 25u);
    expectFits("home");
}

TEST_P(ScreenFit, PlaySceneAndItsHints) {
    load("test");
    if (eng::GameObject* first = at("Canvas/Tutorial1")) first->setActive(false);
    frames(2);
    expectFits("play scene");
    for (const char* hint :
         {"Tutorial1", "Tutorial2", "Tutorial3", "Tutorial4", "Tutorial4 Swipe", "Tutorial5"})
        expectHintFits(hint);
}

// The overview's page buttons fill the screen (their grid covers most of it, not a small
// middle), and on a tablet, held at arm's length, the page names stand at least 3 mm tall.
TEST_P(ScreenFit, AlbumOverviewFillsTheScreenWithReadableNames) {
    load("Album");
    const std::vector<AlbumPageButton*> pages = engine().findComponents<AlbumPageButton>();
    ASSERT_EQ(pages.size(), std::size(kAlbumPages));
    eng::Rect grid = pages.front()->getComponent<eng::RectTransform>()->screenRect();
    float smallestName = 1e9f;
    for (AlbumPageButton* page : pages) {
        const eng::Rect r = page->getComponent<eng::RectTransform>()->screenRect();
        const float x0 = std::min(grid.x, r.x), y0 = std::min(grid.y, r.y);
        grid = {x0, y0, std::max(grid.xMax(), r.xMax()) - x0, std::max(grid.yMax(), r.yMax()) - y0};
        eng::GameObject* label = at("Canvas/" + page->gameObject().name() + "/Label");
        ASSERT_TRUE(label) << page->gameObject().name();
        const auto* text = label->getComponent<eng::Text>();
        ASSERT_TRUE(text);
        const float pixels = static_cast<float>(text->fontSize) * eng::canvasOf(*label)->scale();
        smallestName = std::min(smallestName, pixels / GetParam().dpi * 25.4f);
    }
    const float w = static_cast<float>(eng::Screen::width()),
                h = static_cast<float>(eng::Screen::height());
    EXPECT_GE(grid.width * grid.height / (w * h), 0.45f)
        << "the pages' grid spans " << grid.width << " x " << grid.height << " of " << w << " x "
        << h;
    const float diagonalInches = std::hypot(w, h) / GetParam().dpi;
    if (diagonalInches >= 7) {
        EXPECT_GE(smallestName, 3.f) << "mm, the smallest page name";
    }
}

TEST_P(ScreenFit, AlbumOverviewAndPages) {
    load("Album");
    expectFits("Album");
    for (const char* page : kAlbumPages) {
        load(page);
        expectFits(page);
    }
}

// A landscape screen turned to portrait lays the home shelf out anew.
TEST_P(ScreenFit, HomeAfterTurning) {
    load("home");
    eng::ScreenState& s = eng::Screen::state();
    std::swap(s.width, s.height);
    std::swap(s.windowWidth, s.windowHeight);
    frames(2);
    expectFits("home turned");
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenFit, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<ScreenShape>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv::test
