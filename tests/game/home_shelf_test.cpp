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

struct Size {
    const char* name;
    int width, height;
    int rows;
};

class HomeShelf : public SceneFiles, public ::testing::WithParamInterface<Size> {
protected:
    // The screen size is set before the scene loads, so the shelf is laid out for the size under
    // test from its first frame. A failed ASSERT here keeps the test body from running.
    void SetUp() override {
        SceneFiles::SetUp();
        eng::ScreenState& s = eng::Screen::state();
        s.width = s.windowWidth = GetParam().width;
        s.height = s.windowHeight = GetParam().height;
        eng::Settings::setInt("isFirstLoaded", 1);
        ASSERT_TRUE(engine().scenes().loadSceneNow("home"));
        frames(2);
    }
    glm::vec2 onScreenTopLeft(eng::GameObject* o) {
        glm::vec2 p = onScreen(o);
        return {p.x, static_cast<float>(eng::Screen::height()) - p.y};
    }
};

TEST_P(HomeShelf, EggsStandOnTheirBoardsInSlotOrder) {
    // The key is the negated height: a map walks its keys in ascending order, so the highest row
    // comes first.
    std::map<float, std::vector<eng::GameObject*>> rows;  // by height, top first
    for (int slot = 0; slot < 25; ++slot) {
        eng::GameObject* egg = at("Shelf/Egg " + std::to_string(slot));
        ASSERT_TRUE(egg) << slot;
        // Eggs of one row may differ in the last float digits, and each difference would open a
        // row of its own. Rounding to thousandths gives them one key.
        const float y = std::round(egg->transform().position().y * 1000) / 1000;
        rows[-y].push_back(egg);
    }
    ASSERT_EQ(static_cast<int>(rows.size()), GetParam().rows);
    int row = 0, previousSlot = -1;
    for (auto& [negY, eggs] : rows) {
        ++row;
        SCOPED_TRACE("row " + std::to_string(row));
        eng::GameObject* board = at("Shelf/Shelf Board " + std::to_string(row));
        ASSERT_TRUE(board);
        ASSERT_TRUE(board->activeSelf());
        auto* sprite = board->getComponent<eng::SpriteRenderer>();
        ASSERT_TRUE(sprite && sprite->sprite);
        // The board's centre plus half its height in world units: texture pixels times the y
        // scale, divided by pixels per unit, then halved.
        const float boardTop = board->transform().position().y + board->transform().localScale.y *
                                                                     sprite->sprite->height() /
                                                                     sprite->pixelsPerUnit / 2;
        for (eng::GameObject* egg : eggs) {
            // Slots run left to right, row by row.
            const int slot = std::stoi(egg->name().substr(4));
            // The slot is read from the name after the four characters of "Egg ", so "Egg 12"
            // gives 12. The counter runs on from row to row, which also catches a missing or
            // swapped egg.
            EXPECT_EQ(slot, previousSlot + 1);
            previousSlot = slot;
            // kEggHalfHeight applies at a z scale of 0.05 and grows in proportion, so an egg at
            // 0.1 is twice as tall.
            const float bottom = egg->transform().position().y -
                                 shelf::kEggHalfHeight * egg->transform().localScale.z / 0.05f;
            EXPECT_NEAR(bottom, boardTop, 0.02f) << egg->name() << " does not stand on its board";
        }
    }
    for (int unused = GetParam().rows + 1; unused <= 5; ++unused)
        EXPECT_FALSE(at("Shelf/Shelf Board " + std::to_string(unused))->activeSelf()) << unused;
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
                         ::testing::Values(Size{"Phone", 1080, 1920, 5},
                                           Size{"SlowPhone", 480, 800, 5},
                                           Size{"TabletLandscape", 2048, 1536, 3},
                                           Size{"TabletPortrait", 1536, 2048, 4}),
                         [](const ::testing::TestParamInfo<Size>& info) {
                             // The name becomes part of the test name, where gtest wants it unique
                             // and made of letters, digits or underscores only.
                             return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qv::test
