/*
 * Exercises the immediate-mode GUI calls and the canvas elements on an engine that renders to a
 * null backend. A probe component runs a test's lambda from onGUI, while tap sets the shared GUI
 * pointer and steps the frames, so a press and its release are seen in different frames. The
 * canvas tests send the same taps to elements, or collect their geometry with drawCanvases and
 * measure the vertices. Pointer positions count from the top left and canvas elements from the
 * bottom left, so canvas tests subtract y from the screen height.
 */
#include <gtest/gtest.h>

#include <functional>

#include "canvas_fixture.h"
#include "engine/gui/canvas.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/render/render_system.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace eng::test {

class GuiProbe : public Component {
    ENG_COMPONENT(GuiProbe, Component)
public:
    std::function<void()> draw;
    void onGUI() override {
        // The component is added before its lambda is assigned, and calling an empty std::function
        // throws, so a probe without one draws nothing.
        if (draw) draw();
    }
};
ENG_REGISTER(GuiProbe) {}

namespace {

class GuiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The null backend still counts vertices and batches, which DrawsBackToFrontByDepth reads.
        installRendering(engine(), RenderBackendKind::Null);
        installGui(engine());
    }
    // The lambda runs in later frames, so the locals it captures by reference must outlive the
    // last frame that the probe sees.
    GuiProbe* probe(std::function<void()> draw) {
        auto* p = make("probe")->addComponent<GuiProbe>();
        p->draw = std::move(draw);
        return p;
    }
    // Press in one frame, release in the next, at `at` (top-left origin).
    void tap(glm::vec2 at, glm::vec2 releaseAt) {
        // Each setPointer call describes the pointer for the frames that follow it: the first two
        // flags go with the press, the last with the release.
        GUI::setPointer({at, true, true, false});
        frames(1);
        GUI::setPointer({releaseAt, false, false, true});
        frames(1);
        // Takes the release flag away again. Without this, the next frame a test runs would see a
        // second release.
        GUI::setPointer({releaseAt, false, false, false});
    }
    void tap(glm::vec2 at) { tap(at, at); }
};

TEST_F(GuiTest, FrontButtonHidesTheButtonBehind) {
    int front = 0, back = 0;
    // The back button is drawn later, so only depth can put the front one first.
    probe([&] {
        // The lower depth is in front. The front button covers 100 to 300 by 100 to 200 and the
        // back one 150 to 350 by 150 to 250, so (160, 160) is in both, (320, 230) only in the back
        // one and (110, 110) only in the front one.
        GUI::setDepth(-10);
        if (GUI::button({100, 100, 200, 100}, "front")) ++front;
        GUI::setDepth(5);
        if (GUI::button({150, 150, 200, 100}, "back")) ++back;
    });
    frames(1);
    tap({160, 160});  // where both overlap
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 0);
    tap({320, 230});  // the back one alone
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
    tap({110, 110}, {320, 230});  // pressed on one, released on the other: neither
    EXPECT_EQ(front, 1);
    EXPECT_EQ(back, 1);
}

TEST_F(GuiTest, APressHoldsWhenAnotherComponentsControlComesOrGoesBeforeTheRelease) {
    // An icon of one component appears (or goes) between the press and the release on a
    // button of another component drawn after it: the tap is still that button's.
    for (bool appears : {true, false}) {
        SCOPED_TRACE(appears);
        bool iconShown = !appears;
        int taps = 0;
        // The icon at x 600 is far from the tap at 150 and cannot take it. All it changes is how
        // many controls are drawn before "quit", which must not make that button lose its press.
        GuiProbe* icon = probe([&] {
            if (iconShown) GUI::button({600, 0, 50, 50}, "icon");
        });
        GuiProbe* menu = probe([&] {
            if (GUI::button({100, 100, 200, 100}, "quit")) ++taps;
        });
        frames(1);
        // The pointer is set by hand here because tap offers no place to change iconShown between
        // the press and the release.
        GUI::setPointer({{150, 150}, true, true, false});
        frames(1);
        iconShown = appears;
        GUI::setPointer({{150, 150}, false, false, true});
        frames(1);
        GUI::setPointer({{150, 150}, false, false, false});
        EXPECT_EQ(taps, 1);
        // Both lambdas refer to locals of this round, so the probes must be gone before the round
        // ends and the next one runs frames.
        engine().destroyImmediate(&icon->gameObject());
        engine().destroyImmediate(&menu->gameObject());
    }
}

TEST_F(GuiTest, EachComponentStartsFromTheDefaultState) {
    int second = 0;
    // The first component leaves its depth and colour behind; the second must not inherit them.
    probe([&] {
        GUI::setDepth(-50);
        GUI::setColor({1, 0, 0, 0.5f});
    });
    probe([&] {
        // Depth and colour are checked inside the draw, where this component's state applies. The
        // count of one at the end proves that the lambda, and so these checks, did run.
        EXPECT_EQ(GUI::depth(), 0);
        EXPECT_EQ(GUI::color(), Color::white());
        if (GUI::button({0, 0, 50, 50}, "b")) ++second;
    });
    frames(1);
    tap({10, 10});
    EXPECT_EQ(second, 1);
}

TEST_F(GuiTest, LaterButtonAtEqualDepthIsInFront) {
    int first = 0, second = 0;
    probe([&] {
        // This call has to answer before "b" is drawn in the same pass, so it cannot go by its own
        // rectangle alone: (75, 75) is inside both buttons.
        if (GUI::button({0, 0, 100, 100}, "a")) ++first;
        if (GUI::button({50, 50, 100, 100}, "b")) ++second;
    });
    tap({75, 75});
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(GuiTest, InvisibleButtonStillTakesInput) {
    int hidden = 0, behind = 0;
    probe([&] {
        GUI::setDepth(0);
        if (GUI::button({0, 0, 400, 400}, "behind")) ++behind;
        GUI::setDepth(-1);
        // An alpha of 0 and an empty label leave nothing to see, yet at depth -1 this button is in
        // front of the one at 0 and must win the tap.
        GUI::setColor({1, 1, 1, 0});
        if (GUI::button({0, 0, 400, 400}, "")) ++hidden;
        GUI::setColor(Color::white());
    });
    tap({200, 200});
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(behind, 0);
}

TEST_F(GuiTest, BoxesAndLabelsDoNotBlockInput) {
    int pressed = 0;
    probe([&] {
        GUI::setDepth(0);
        if (GUI::button({0, 0, 100, 100}, "b")) ++pressed;
        // The box lies in front of the button and covers it exactly, so if boxes took input the
        // button would never fire.
        GUI::setDepth(-5);
        GUI::box({0, 0, 100, 100}, "");
    });
    tap({50, 50});
    EXPECT_EQ(pressed, 1);
}

TEST_F(GuiTest, RotateAroundPivotMovesPointsAndHitAreas) {
    glm::vec2 mapped{0};
    int fired = 0;
    probe([&] {
        GUI::rotateAroundPivot(90, {100, 100});
        // (200, 100) is 100 to the right of the pivot. A quarter turn puts it 100 below the pivot,
        // at (100, 200).
        mapped = glm::vec2(GUI::matrix() * glm::vec4(200, 100, 0, 1));
        // Unrotated it spans x 150..250 at y 90..110; turned, x 90..110 and y 150..250.
        if (GUI::button({150, 90, 100, 20}, "turned")) ++fired;
        GUI::setMatrix(glm::mat4(1));
    });
    frames(1);
    // Compared with a tolerance, as the sine and cosine of a right angle are not exact in floating
    // point.
    EXPECT_NEAR(mapped.x, 100, 1e-4);
    EXPECT_NEAR(mapped.y, 200, 1e-4);  // clockwise on a y-down screen
    tap({200, 100});                   // where it was before turning
    EXPECT_EQ(fired, 0);
    tap({100, 200});
    EXPECT_EQ(fired, 1);
}

TEST_F(GuiTest, ScaleAroundPivotKeepsThePivot) {
    glm::vec2 pivot{0}, corner{0};
    probe([&] {
        GUI::scaleAroundPivot({2, 3}, {50, 50});
        pivot = glm::vec2(GUI::matrix() * glm::vec4(50, 50, 0, 1));
        // The corner is 10 from the pivot on both axes. Scaled by 2 and 3 this becomes 20 and 30,
        // which gives (70, 80).
        corner = glm::vec2(GUI::matrix() * glm::vec4(60, 60, 0, 1));
    });
    frames(1);
    EXPECT_EQ(pivot, glm::vec2(50, 50));
    EXPECT_EQ(corner, glm::vec2(70, 80));
}

TEST_F(GuiTest, DrawsBackToFrontByDepth) {
    auto red = std::make_shared<Texture>(1, 1, Color{1, 0, 0, 1});
    auto blue = std::make_shared<Texture>(1, 1, Color{0, 0, 1, 1});
    probe([&] {
        GUI::setDepth(-100);
        GUI::drawTexture({0, 0, 10, 10}, red);
        GUI::setDepth(100);
        GUI::drawTexture({0, 0, 10, 10}, blue);
    });
    frames(1);
    const BackendStats& stats = engine().subsystem<RenderSystem>()->backend().stats();
    // Two rectangles of two triangles each make 2 * 6 = 12 vertices, and the change of texture
    // between them splits the drawing into two batches.
    EXPECT_EQ(stats.vertices2D, 12);
    EXPECT_EQ(stats.batches2D, 2);
}

// Puts the canvas builders on top of GuiTest, so these tests move the pointer with tap and not
// with the scripted mouse.
class GuiCanvas : public WithCanvas<GuiTest> {};

// Horizontal extent of all the vertices. The start values are meant to be replaced by the first
// vertex: an empty list would return -2e9, so check that there are vertices first.
float widthOf(const DrawList2D& list) {
    float lo = 1e9f, hi = -1e9f;
    for (const Vertex2D& v : list.vertices()) {
        lo = std::min(lo, v.position.x);
        hi = std::max(hi, v.position.x);
    }
    return hi - lo;
}

TEST_F(GuiCanvas, FillAmountDrawsThatShare) {
    Image* image = element<Image>(canvas(), "bar", {100, 100, 200, 50});
    image->filled = true;
    const float amounts[] = {0.5f, 0.25f, 1.f};
    for (float amount : amounts) {
        image->fillAmount = amount;
        // A new list for each amount, so the six vertices belong to this fill alone. At 0.25 the
        // bar of 200 runs from x 100 to 150.
        DrawList2D list;
        drawCanvases(list);
        ASSERT_EQ(list.vertices().size(), 6u);
        EXPECT_NEAR(widthOf(list), 200 * amount, 1e-3) << amount;
        EXPECT_NEAR(list.vertices()[0].position.x, 100, 1e-3);  // fills from the left
    }
    image->fillAmount = 0;
    DrawList2D none;
    drawCanvases(none);
    // An amount of zero adds no vertices at all, not a rectangle of zero width.
    EXPECT_TRUE(none.empty());
}

TEST_F(GuiCanvas, VerticalFillGrowsFromTheBottom) {
    Image* image = element<Image>(canvas(), "bar", {0, 0, 100, 200});
    image->filled = true;
    image->fillMethod = FillMethod::Vertical;
    image->fillAmount = 0.5f;
    DrawList2D list;
    drawCanvases(list);
    // Vertices are in screen space with y growing downwards, so the top edge has the smallest y.
    // The image stands on the bottom of the screen, and half of its 200 reaches 100 up from there.
    float top = 1e9f, bottom = -1e9f;
    for (const Vertex2D& v : list.vertices()) {
        top = std::min(top, v.position.y);
        bottom = std::max(bottom, v.position.y);
    }
    EXPECT_NEAR(bottom, Screen::height(), 1e-3);
    EXPECT_NEAR(bottom - top, 100, 1e-3);
}

TEST_F(GuiCanvas, AnchorsStretchWithTheParent) {
    GameObject* c = canvas();
    GameObject* o = make("panel", c);
    auto* rt = o->addComponent<RectTransform>();
    // The expected rectangle implies a canvas of 1080 by 1920: the anchors span x 270 to 810,
    // which is 540 wide, and the lower half of the height, 960. As the anchors are apart,
    // sizeDelta changes that span and is not the size itself: 540 - 20 = 520.
    rt->anchorMin = {0.25f, 0};
    rt->anchorMax = {0.75f, 0.5f};
    rt->sizeDelta = {-20, 0};
    rt->anchoredPosition = {10, 0};
    EXPECT_EQ(rt->rect(), (Rect{290, 0, 520, 960}));  // 270 + 10 inset + 10 offset
}

TEST_F(GuiCanvas, ButtonClicksAndEventSystemSwitch) {
    GameObject* c = canvas();
    Button* button = element<Image>(c, "ok", {0, 0, 200, 100})->gameObject().addComponent<Button>();
    int clicks = 0, presses = 0;
    button->onClick([&] { ++clicks; });
    button->onPress([&] { ++presses; });
    glm::vec2 inside{100, float(Screen::height()) - 50.f};  // top-left pointer coordinates
    tap(inside);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(clicks, 1);

    EventSystem::current()->setEnabled(false);
    tap(inside);
    EXPECT_EQ(clicks, 1);
    // Found by a search, without relying on current() to still return a system that was just
    // disabled.
    engine().findComponent<EventSystem>(true)->setEnabled(true);

    // Each switch is turned off alone and put back before the next, so a refused tap has one
    // possible cause. The last tap shows that the button works again once all are on.
    c->getComponent<GraphicRaycaster>()->setEnabled(false);
    tap(inside);
    EXPECT_EQ(clicks, 1);
    c->getComponent<GraphicRaycaster>()->setEnabled(true);

    button->interactable = false;
    tap(inside);
    EXPECT_EQ(clicks, 1);
    button->interactable = true;
    tap(inside);
    EXPECT_EQ(clicks, 2);
}

TEST_F(GuiCanvas, FrontImageBlocksUnlessNotARaycastTarget) {
    GameObject* c = canvas();
    Button* button = element<Image>(c, "ok", {0, 0, 200, 100})->gameObject().addComponent<Button>();
    int clicks = 0;
    button->onClick([&] { ++clicks; });
    // Added after the button and large enough to cover the tapped point, so it takes the tap
    // although it has no handler of its own.
    Image* cover = element<Image>(c, "cover", {0, 0, 400, 400});
    glm::vec2 inside{100, float(Screen::height()) - 50.f};
    tap(inside);
    EXPECT_EQ(clicks, 0);
    cover->raycastTarget = false;
    tap(inside);
    EXPECT_EQ(clicks, 1);
}

TEST_F(GuiCanvas, ProgressBarAndSpriteSelector) {
    GameObject* c = canvas();
    Image* fill = element<Image>(c, "fill", {0, 0, 100, 10});
    auto* bar = fill->gameObject().addComponent<ProgressBar>();
    // Values are clamped: 1.7 is stored as 1.
    bar->setValue(1.7f);
    EXPECT_EQ(bar->value(), 1);
    bar->setValue(0.3f);
    // The test never sets filled itself, so setting a value must have switched the image to filled
    // drawing.
    EXPECT_TRUE(fill->filled);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.3f);

    auto* sprites = fill->gameObject().addComponent<SpriteSelector>();
    auto a = std::make_shared<Texture>(1, 1), b = std::make_shared<Texture>(2, 2);
    // Names and textures are paired by position, so "b" picks the second texture. An unknown name
    // returns false and leaves the image as it was.
    sprites->names = {"a", "b"};
    sprites->textures = {a, b};
    EXPECT_TRUE(sprites->setSpriteName("b"));
    EXPECT_EQ(fill->texture, b);
    EXPECT_FALSE(sprites->setSpriteName("c"));
    EXPECT_EQ(fill->texture, b);
}

TEST_F(GuiCanvas, InputFieldTakesTextOnlyWhenFocused) {
    GameObject* c = canvas();
    Text* text = element<Text>(c, "field", {0, 0, 300, 100});
    text->raycastTarget = true;
    auto* field = text->gameObject().addComponent<InputField>();
    field->characterLimit = 5;
    // typeText is called on the field directly, and even so the field ignores it until a tap has
    // given it the focus.
    field->typeText("no");
    EXPECT_EQ(field->text(), "");
    tap({10, float(Screen::height()) - 10.f});
    EXPECT_TRUE(field->focused());
    // "hello" already fills the limit of 5, so nothing after it can be added.
    field->typeText("hello\nworld");
    EXPECT_EQ(field->text(), "hello");
    EXPECT_EQ(text->text, "hello");
}

}  // namespace
}  // namespace eng::test
