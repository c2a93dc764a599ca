// The home shelf of the shipped scene on phones and tablets: the eggs stand in rows on their
// boards, keep their slot order, and a pressed egg answers at once while the choice still
// waits for the release.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/settings.h"
#include "engine/render/renderers.h"
#include "engine/render/screen.h"
#include "game/egg_roster.h"
#include "game/press_squash.h"
#include "game/shelf_layout.h"
#include "shipped_scene.h"

namespace qv::test {
namespace {

// Compares shelf::plan with grids worked out by hand for 25 eggs and at most 5 boards, then checks
// that the scaled grid fits the area.
TEST(ShelfPlan, PicksTheGridThatShowsTheEggsLargest) {
    struct Case {
        float width, height;
        int columns, rows;  // worked out by hand from the 1.7 x 2.4 cell
    };
    // For the 23 x 11 area, nine columns of 1.7 take 15.3 and three rows of 2.4 take 7.2, which
    // allows a scale of about 1.50. Four rows of seven would be held to 11 / 9.6, about 1.15, so
    // three rows win.
    const Case cases[] = {
        {9.8f, 12.f, 5, 5},   // a phone: five rows of five
        {23.f, 11.f, 9, 3},   // a landscape tablet: three long rows
        {40.f, 5.f, 13, 2},   // a very wide strip
        {3.4f, 100.f, 5, 5},  // tall and narrow, but never more rows than boards
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        const shelf::Grid g = shelf::plan(c.width, c.height, 25, 5);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        // The best grid fills one direction exactly, so rounding may push the product a hair over;
        // the slack allows for that.
        EXPECT_LE(g.columns * shelf::kCellWidth * g.scale, c.width + 1e-4f);
        EXPECT_LE(g.rows * shelf::kCellHeight * g.scale, c.height + 1e-4f);
    }
    // An area without width or a shelf without boards gives scale 0, so no division by zero
    // reaches the layout.
    EXPECT_EQ(shelf::plan(0, 10, 25, 5).scale, 0);
    EXPECT_EQ(shelf::plan(10, 10, 25, 0).scale, 0);
}

// Cells closer than the least pitch go onto pages of the shelf, each as full as that pitch lets.
TEST(ShelfPlan, PagesTheEggsWhereTheyWouldStandCloserThanTheLeastPitch) {
    struct Case {
        float width, height, pitch;
        int columns, rows, perPage;
    };
    const Case cases[] = {
        {9.8f, 12.f, 1.9f, 5, 5, 25},  // far enough apart: one page of all of them
        {9.8f, 12.f, 2.3f, 4, 5, 20},  // four to a row, five rows
        {9.8f, 12.f, 3.f, 3, 4, 12},   // three pages
        {9.8f, 30.f, 2.3f, 4, 5, 20},  // never more rows than boards
        {1.f, 1.f, 3.f, 1, 1, 1},      // not even one at the pitch: one egg a page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height) + " at " +
                     std::to_string(c.pitch));
        const shelf::Grid g = shelf::plan(c.width, c.height, 25, 5, c.pitch);
        EXPECT_EQ(g.columns, c.columns);
        EXPECT_EQ(g.rows, c.rows);
        EXPECT_EQ(g.perPage, c.perPage);
        EXPECT_GT(g.scale, 0);
        EXPECT_LE(g.columns * shelf::kCellWidth * g.scale, c.width + 1e-4f);
        EXPECT_LE(g.rows * shelf::kCellHeight * g.scale, c.height + 1e-4f);
    }
}

struct Size {
    const char* name;
    int width, height;
    float dpi;
    int rows;  // on the first page
};

class HomeShelf : public SceneFiles, public ::testing::WithParamInterface<Size> {
protected:
    void SetUp() override {
        SceneFiles::SetUp();
        useScreen(GetParam().width, GetParam().height, GetParam().dpi);
        ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
        frames(2);
    }
    glm::vec2 onScreenTopLeft(eng::GameObject* o) {
        glm::vec2 p = onScreen(o);
        return {p.x, static_cast<float>(eng::Screen::height()) - p.y};
    }
};

// On each page of the shelf in turn.
TEST_P(HomeShelf, EggsStandOnTheirBoardsInSlotOrder) {
    auto* shelf = engine().findComponent<ShelfLayout>();
    ASSERT_NE(shelf, nullptr);
    int previousSlot = -1;
    for (int page = 0; page < shelf->pages(); ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        std::map<float, std::vector<eng::GameObject*>> rows;  // by height, top first
        for (int slot = 0; slot < 25; ++slot) {
            eng::GameObject* egg = at("Shelf/Egg " + std::to_string(slot));
            ASSERT_TRUE(egg) << slot;
            if (!egg->activeSelf()) continue;
            const float y = std::round(egg->transform().position().y * 1000) / 1000;
            rows[-y].push_back(egg);
        }
        if (page == 0) {
            ASSERT_EQ(static_cast<int>(rows.size()), GetParam().rows);
        }
        int row = 0;
        for (auto& [negY, eggs] : rows) {
            ++row;
            SCOPED_TRACE("row " + std::to_string(row));
            eng::GameObject* board = at("Shelf/Shelf Board " + std::to_string(row));
            ASSERT_TRUE(board);
            ASSERT_TRUE(board->activeSelf());
            auto* sprite = board->getComponent<eng::SpriteRenderer>();
            ASSERT_TRUE(sprite && sprite->sprite);
            const float boardTop = board->transform().position().y +
                                   board->transform().localScale.y * sprite->sprite->height() /
                                       sprite->pixelsPerUnit / 2;
            for (eng::GameObject* egg : eggs) {
                // Slots run left to right, row by row, page by page.
                const int slot = std::stoi(egg->name().substr(4));
                EXPECT_EQ(slot, previousSlot + 1);
                previousSlot = slot;
                const float bottom = egg->transform().position().y -
                                     shelf::kEggHalfHeight * egg->transform().localScale.z / 0.05f;
                EXPECT_NEAR(bottom, boardTop, 0.02f)
                    << egg->name() << " does not stand on its board";
            }
        }
        for (int unused = GetParam().rows + 1; page == 0 && unused <= 5; ++unused)
            EXPECT_FALSE(at("Shelf/Shelf Board " + std::to_string(unused))->activeSelf()) << unused;
        shelf->nextPage();
    }
    EXPECT_EQ(previousSlot, 24) << "every egg stands on a page";
}

TEST_P(HomeShelf, APressedEggSquashesAtOnceAndIsChosenOnRelease) {
    eng::GameObject* egg = at("Shelf/Egg 7");
    ASSERT_TRUE(egg && egg->getComponent<PressSquash>());
    const glm::vec3 scale = egg->transform().localScale;
    // Taken before the press, because the press changes the egg's scale; both clicks then use the
    // same point.
    const glm::vec2 on = onScreen(egg);

    input().mouseDown(on);
    frames(1);
    EXPECT_LT(egg->transform().localScale.z, scale.z) << "the egg answers the press";
    EXPECT_EQ(engine().scenes().activeScene().name(), "home");
    // Lifted off the egg: it springs back and nothing is chosen.
    input().mouseMove({on.x, on.y - 400});
    frames(1);
    input().mouseUp({on.x, on.y - 400});
    frames(2);
    EXPECT_EQ(egg->transform().localScale, scale);
    // The default -1 comes back as long as nothing has been stored, so it stands for no choice
    // made.
    EXPECT_EQ(eng::Settings::getInt("SkinIndex", -1), -1);

    // A frame runs between press and release, so the game sees them as two separate events.
    input().mouseDown(on);
    frames(1);
    input().mouseUp(on);
    frames(2);
    EXPECT_NE(eng::Settings::getInt("SkinIndex", -1), -1) << "the release on the egg chooses it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, HomeShelf,
                         ::testing::Values(Size{"Phone", 1080, 1920, 420, 5},
                                           Size{"SlowPhone", 480, 800, 240, 4},
                                           Size{"TabletLandscape", 2048, 1536, 264, 3},
                                           Size{"TabletPortrait", 1536, 2048, 264, 4}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv::test
