#include <gtest/gtest.h>

#include <set>

#include "canvas_fixture.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/scroll_view.h"

namespace eng::test {
namespace {

constexpr int kCells = 125;
constexpr float kCellHeight = 100;
constexpr Rect kViewport{100, 400, 600, 500};  // canvas units, bottom-left origin

// A list of 125 cells of 100 units in a 500-unit viewport, each cell a button with an image
// whose red channel is its index, over a full-screen button behind the scroll view.
class ScrollList : public CanvasTest {
protected:
    void SetUp() override {
        CanvasTest::SetUp();
        GameObject* c = canvas();
        Image* behindImage = element<Image>(c, "behind", {0, 0, 1080, 1920});
        behindImage->gameObject().addComponent<Button>()->onClick([this] { ++behindClicks; });
        view = element<ScrollView>(c, "viewport", kViewport);
        viewport = view->getComponent<RectTransform>();
        GameObject* content = make("content", &view->gameObject());
        auto* crt = content->addComponent<RectTransform>();
        crt->anchorMin = {0, 1};
        crt->anchorMax = {1, 1};
        crt->pivot = {0.5f, 1};
        crt->sizeDelta = {0, 0};
        content->addComponent<VerticalLayoutGroup>();
        view->content = Ref<RectTransform>(crt);
        for (int i = 0; i < kCells; ++i) {
            GameObject* cell = make("cell " + std::to_string(i), content);
            auto* rt = cell->addComponent<RectTransform>();
            rt->sizeDelta = {0, kCellHeight};
            auto* image = cell->addComponent<Image>();
            image->color = Color{static_cast<float>(i) / 255, 0, 0, 1};
            cell->addComponent<Button>()->onClick([this, i] { clicked.push_back(i); });
            cells.push_back(cell);
        }
        Image* barImage = element<Image>(c, "bar", {720, 400, 40, 500});
        bar = barImage->gameObject().addComponent<ScrollBar>();
        view->verticalScrollbar = Ref<ScrollBar>(bar);
        bar->value = 1;
        frames(1);
    }
    // The cells whose image was drawn, and a check that each was cut to the viewport.
    std::set<int> drawnCells() {
        DrawList2D list;
        drawCanvases(list);
        Rect clip = viewport->screenRect();
        std::set<int> drawn;
        for (const Batch2D& b : list.batches())
            for (uint32_t v = b.first; v < b.first + b.count; ++v) {
                const Vertex2D& vx = list.vertices()[v];
                if (vx.color.g != 0 || vx.color.b != 0 || vx.color.a != 255)
                    continue;  // not a cell
                if (b.clip == clip)
                    drawn.insert(vx.color.r);
                else
                    ADD_FAILURE() << "cell " << int(vx.color.r)
                                  << " drawn without the viewport's clip";
            }
        return drawn;
    }
    static std::set<int> cellsFrom(int from, int to) {
        std::set<int> s;
        for (int i = from; i <= to; ++i) s.insert(i);
        return s;
    }
    // A screen point (top-left origin) at `unitsBelowTop` canvas units under the viewport's top.
    glm::vec2 inViewport(float unitsBelowTop) const {
        Rect r = viewport->screenRect();
        return {r.center().x, r.y + unitsBelowTop};
    }

    ScrollView* view = nullptr;
    RectTransform* viewport = nullptr;
    ScrollBar* bar = nullptr;
    std::vector<GameObject*> cells;
    std::vector<int> clicked;
    int behindClicks = 0;
};

TEST_F(ScrollList, ShowsOnlyTheCellsInsideTheViewport) {
    EXPECT_EQ(view->scrollRange().y, kCells * kCellHeight - kViewport.height);
    EXPECT_EQ(drawnCells(), cellsFrom(0, 4));
    // A visible cell takes a tap.
    click(inViewport(150));
    EXPECT_EQ(clicked, std::vector<int>{1});
    // Where cell 7 would be without clipping, below the viewport, the button behind takes it.
    click(inViewport(750));
    EXPECT_EQ(clicked, std::vector<int>{1});
    EXPECT_EQ(behindClicks, 1);
    // Above the viewport nothing of the list is hit either.
    click(inViewport(-50));
    EXPECT_EQ(behindClicks, 2);
    // What shows of a cell: all of cell 1; 50 units further down, the top half of cell 5, none
    // of 7.
    Rect shown = viewport->screenRect();
    EXPECT_EQ(cells[1]->getComponent<RectTransform>()->visibleScreenRect(),
              cells[1]->getComponent<RectTransform>()->screenRect());
    view->setNormalizedPosition({0, 1 - 50 / view->scrollRange().y});
    frames(1);
    EXPECT_EQ(cells[5]->getComponent<RectTransform>()->visibleScreenRect(),
              (Rect{shown.x, shown.y + 450, shown.width, 50}));
    EXPECT_EQ(cells[7]->getComponent<RectTransform>()->visibleScreenRect().height, 0);
}

TEST_F(ScrollList, DragScrollsTheListAndClicksNoCell) {
    // Press on cell 2 and drag the content up by 250 units.
    glm::vec2 from = inViewport(250), to = inViewport(0);
    mouseDrag(engine(), input(from), input(to), 5);
    EXPECT_TRUE(clicked.empty());
    EXPECT_EQ(behindClicks, 0);
    float range = kCells * kCellHeight - kViewport.height;
    EXPECT_NEAR(view->normalizedPosition().y, 1 - 250 / range, 1e-5);
    EXPECT_EQ(drawnCells(), cellsFrom(2, 7));  // 250..750 of the list: 2 and 7 cut in part
    EXPECT_NEAR(bar->value, view->normalizedPosition().y, 1e-6);
    EXPECT_NEAR(bar->size, kViewport.height / (kCells * kCellHeight), 1e-6);
    // Cell 3 is now under the viewport's top edge + 50.
    click(inViewport(100));
    EXPECT_EQ(clicked, std::vector<int>{3});
    // A drag down past the top stops at the top.
    mouseDrag(engine(), input(inViewport(100)), input(inViewport(900)), 5);
    EXPECT_EQ(view->normalizedPosition().y, 1);
    EXPECT_EQ(drawnCells(), cellsFrom(0, 4));
}

TEST_F(ScrollList, WheelAndScrollBarMoveTheListBothWays) {
    scriptedInput()->mouseMove(input(inViewport(200)));
    scriptedInput()->wheel({0, -3});  // towards the user: further down the list
    frames(1);
    float range = kCells * kCellHeight - kViewport.height;
    EXPECT_NEAR(view->normalizedPosition().y, 1 - 3 * view->scrollSensitivity / range, 1e-5);
    EXPECT_NEAR(bar->value, view->normalizedPosition().y, 1e-6);
    // The wheel over the bar, outside the viewport, does not scroll the list.
    glm::vec2 before = view->normalizedPosition();
    scriptedInput()->mouseMove(input(bar->getComponent<RectTransform>()->screenRect().center()));
    scriptedInput()->wheel({0, -3});
    frames(1);
    EXPECT_EQ(view->normalizedPosition(), before);

    // The bar moved by code: the list follows.
    bar->setValue(0);
    frames(1);
    EXPECT_EQ(view->normalizedPosition().y, 0);
    EXPECT_EQ(drawnCells(), cellsFrom(120, 124));
    // The bar pressed at its top: the list is back at the top.
    Rect barRect = bar->getComponent<RectTransform>()->screenRect();
    click({barRect.center().x, barRect.y + 1});
    EXPECT_EQ(view->normalizedPosition().y, 1);
    EXPECT_EQ(drawnCells(), cellsFrom(0, 4));
    EXPECT_TRUE(clicked.empty());
}

TEST_F(ScrollList, ListThatFitsDoesNotScrollAndHiddenCellsLeaveNoGap) {
    for (int i = 3; i < kCells; ++i) cells[static_cast<size_t>(i)]->setActive(false);
    cells[1]->setActive(false);
    frames(1);
    EXPECT_EQ(view->scrollRange().y, 0);
    EXPECT_EQ(bar->size, 1);
    mouseDrag(engine(), input(inViewport(50)), input(inViewport(0)), 3);
    EXPECT_EQ(drawnCells(), (std::set<int>{0, 2}));
    click(inViewport(150));  // cell 2 moved up into the place of cell 1
    EXPECT_EQ(clicked, std::vector<int>{2});
}

}  // namespace
}  // namespace eng::test
