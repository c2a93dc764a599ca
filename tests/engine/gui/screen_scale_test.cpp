#include <gtest/gtest.h>

#include <cmath>

#include "canvas_fixture.h"
#include "engine/gui/draw_list.h"
#include "engine/gui/gui.h"
#include "engine/gui/screen_scale.h"

namespace eng::test {

class GuiScaleProbe : public Component {
    ENG_COMPONENT(GuiScaleProbe, Component)
public:
    int clicks = 0;
    float scale = 0;
    void onGUI() override {
        scale = scaleGuiToReference({1080, 1920}, 0.5f);
        // The bottom-right corner of the reference screen.
        if (GUI::button({880, 1820, 200, 100}, "corner")) ++clicks;
    }
};
ENG_REGISTER(GuiScaleProbe) {}

class GuiPlainProbe : public Component {
    ENG_COMPONENT(GuiPlainProbe, Component)
public:
    int clicks = 0;
    void onGUI() override {
        if (GUI::button({0, 0, 100, 100}, "plain")) ++clicks;
    }
};
ENG_REGISTER(GuiPlainProbe) {}

namespace {

struct Screenful {
    int width, height;
    float match;
    float scale;  // worked out by hand from the ratios to 1080 x 1920
};

const Screenful kScreens[] = {
    {1080, 1920, 0.5f, 1.f},          {720, 1280, 0.f, 720.f / 1080},
    {720, 1280, 1.f, 1280.f / 1920},  {2048, 1536, 0.f, 2048.f / 1080},
    {2048, 1536, 1.f, 1536.f / 1920}, {2048, 1536, 0.5f, 1.231681f},  // sqrt(2048/1080 * 1536/1920)
    {1536, 2048, 0.5f, 1.231681f},
};

class ScreenScale : public CanvasTest {
protected:
    void setScreen(int w, int h) {
        ScreenState& s = Screen::state();
        s.width = s.windowWidth = w;
        s.height = s.windowHeight = h;
    }
};

TEST_F(ScreenScale, CanvasScalerFitsAReferenceLayoutToEachScreen) {
    GameObject* c = canvas();
    auto* scaler = c->addComponent<CanvasScaler>();
    // A button in the top-right corner, 200 x 100 reference pixels, 20 from each edge.
    GameObject* corner = make("corner", c);
    auto* rt = corner->addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = {1, 1};
    rt->anchoredPosition = {-20, -20};
    rt->sizeDelta = {200, 100};
    corner->addComponent<Image>();
    int clicks = 0;
    corner->addComponent<Button>()->onClick([&] { ++clicks; });

    for (const Screenful& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + " match " +
                     std::to_string(s.match));
        setScreen(s.width, s.height);
        scaler->matchWidthOrHeight = s.match;
        ASSERT_NEAR(scaler->scale(), s.scale, 1e-5);
        Rect whole = c->getComponent<Canvas>()->rect();
        EXPECT_NEAR(whole.width * s.scale, s.width, 0.01);
        EXPECT_NEAR(whole.height * s.scale, s.height, 0.01);
        Rect onScreen = rt->screenRect();
        EXPECT_NEAR(onScreen.width, 200 * s.scale, 0.01);
        EXPECT_NEAR(onScreen.height, 100 * s.scale, 0.01);
        EXPECT_NEAR(onScreen.xMax(), s.width - 20 * s.scale, 0.01);
        EXPECT_NEAR(onScreen.y, 20 * s.scale, 0.01);
        int before = clicks;
        clickOn(*corner);
        EXPECT_EQ(clicks, before + 1);
        // Just outside its scaled left edge is not the button.
        click({onScreen.x - 2, onScreen.center().y});
        EXPECT_EQ(clicks, before + 1);
    }
}

// A label keeps its share of its box on every screen: its font size is in reference units
// like the box, so a word that fits on the reference phone fits on a small phone too.
TEST_F(ScreenScale, TextGrowsAndShrinksWithTheCanvas) {
    GameObject* c = canvas();
    c->addComponent<CanvasScaler>();
    auto* text = element<Text>(c, "label", {0, 0, 800, 200});
    text->text = "HH";
    text->fontSize = 40;
    auto glyphHeight = [&] {
        DrawList2D list;
        text->draw(list, text->getComponent<RectTransform>()->screenRect(), {});
        float lo = 1e9f, hi = -1e9f;
        for (const Vertex2D& v : list.vertices()) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        return hi - lo;
    };
    setScreen(1080, 1920);
    const float reference = glyphHeight();
    ASSERT_GT(reference, 10.f);
    for (const Screenful& s :
         {Screenful{720, 1280, 0.5f, 720.f / 1080}, Screenful{2160, 3840, 0.5f, 2.f}}) {
        setScreen(s.width, s.height);
        EXPECT_NEAR(glyphHeight(), reference * s.scale, reference * 0.08f)
            << s.width << "x" << s.height;
    }
}

TEST_F(ScreenScale, NestedCanvasUsesItsOwnScaler) {
    setScreen(720, 1280);
    GameObject* root = canvas();  // unscaled
    GameObject* inner = make("inner", root);
    inner->addComponent<Canvas>();
    inner->addComponent<CanvasScaler>()->matchWidthOrHeight = 0;
    Image* box = element<Image>(inner, "box", {540, 0, 540, 200});  // the right half, at the bottom
    int clicks = 0;
    box->gameObject().addComponent<Button>()->onClick([&] { ++clicks; });
    Rect r = box->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(r.x, 360, 0.01);
    EXPECT_NEAR(r.width, 360, 0.01);
    EXPECT_NEAR(r.height, 200.f * 720 / 1080, 0.01);
    EXPECT_NEAR(r.yMax(), 1280, 0.01);
    click({450, 1270});  // inside it; at scale 1 the box would start at 540
    EXPECT_EQ(clicks, 1);
    click({600, 1100});  // above it; at scale 1 the box would reach up to 1080
    EXPECT_EQ(clicks, 1);
}

TEST_F(ScreenScale, SafeMarginsKeepTheEdgesFree) {
    setScreen(720, 1280);
    GameObject* c = canvas();
    auto* scaler = c->addComponent<CanvasScaler>();
    scaler->matchWidthOrHeight = 0;
    scaler->safeMargins = {10, 100, 30, 60};  // left, bottom, right, top
    GameObject* panel = make("panel", c);
    auto* rt = panel->addComponent<RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    float k = 720.f / 1080;
    Rect r = rt->screenRect();
    EXPECT_NEAR(r.x, 10 * k, 0.01);
    EXPECT_NEAR(r.y, 60 * k, 0.01);
    EXPECT_NEAR(r.xMax(), 720 - 30 * k, 0.01);
    EXPECT_NEAR(r.yMax(), 1280 - 100 * k, 0.01);
}

TEST_F(ScreenScale, ImmediateGuiScaleIsOptInPerComponent) {
    auto* scaled = make("scaled")->addComponent<GuiScaleProbe>();
    auto* plain = make("plain")->addComponent<GuiPlainProbe>();
    for (const Screenful& s : kScreens) {
        if (s.match != 0.5f) continue;
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        setScreen(s.width, s.height);
        frames(1);
        EXPECT_NEAR(scaled->scale, s.scale, 1e-5);
        int before = scaled->clicks;
        click({(880 + 100) * s.scale, (1820 + 50) * s.scale});
        EXPECT_EQ(scaled->clicks, before + 1);
        // The other component's GUI is not scaled: its button stays 100 pixels wide.
        int plainBefore = plain->clicks;
        click({90, 90});
        EXPECT_EQ(plain->clicks, plainBefore + 1);
    }
}

TEST_F(ScreenScale, ResolutionChangeKeepsLayoutAndPhysicalSizes) {
    ScreenState& st = Screen::state();
    st.width = st.windowWidth = 1080;
    st.height = st.windowHeight = 1920;
    st.dpi = 420;
    GameObject* c = canvas();
    c->addComponent<CanvasScaler>();
    Image* box = element<Image>(c, "box", {100, 200, 300, 400});
    Rect before = box->getComponent<RectTransform>()->screenRect();
    float inchesBefore =
        std::hypot(float(Screen::width()), float(Screen::height())) / Screen::dpi();

    Screen::setResolution(540, 960, true);  // the optimiser halves it
    EXPECT_EQ(Screen::width(), 540);
    EXPECT_EQ(Screen::height(), 960);
    EXPECT_EQ(Screen::displayWidth(), 1080);
    EXPECT_EQ(Screen::displayHeight(), 1920);
    EXPECT_FLOAT_EQ(Screen::displayDpi(), 420);
    EXPECT_FLOAT_EQ(Screen::renderScale(), 0.5f);
    EXPECT_FLOAT_EQ(Screen::dpi(), 210);
    float inchesAfter = std::hypot(float(Screen::width()), float(Screen::height())) / Screen::dpi();
    EXPECT_NEAR(inchesAfter, inchesBefore, 1e-4);
    EXPECT_NEAR(densityScale(), 210.f / 160, 1e-5);

    Rect after = box->getComponent<RectTransform>()->screenRect();
    EXPECT_NEAR(after.x, before.x / 2, 0.01);
    EXPECT_NEAR(after.y, before.y / 2, 0.01);
    EXPECT_NEAR(after.width, before.width / 2, 0.01);

    // A second change still measures against the device's own screen; turning swaps both.
    Screen::setResolution(720, 1280, true);
    EXPECT_EQ(Screen::displayWidth(), 1080);
    Screen::setOrientation(ScreenOrientation::LandscapeLeft);
    EXPECT_EQ(Screen::width(), 1280);
    EXPECT_EQ(Screen::displayWidth(), 1920);
    EXPECT_EQ(Screen::displayHeight(), 1080);
    EXPECT_NEAR(Screen::dpi(), 420.f * 720 / 1080, 1e-3);
}

// Expanding fits the whole reference screen on every screen: the shorter ratio sets the scale
// and the other side gains room, so a layout made for 1080 x 1920 is never cut off.
TEST_F(ScreenScale, ExpandingCanvasHoldsTheWholeReferenceScreen) {
    struct Case {
        int width, height;
        float scale;     // by hand: the smaller of the two ratios to 1080 x 1920
        float units[2];  // the canvas in reference units
    };
    const Case cases[] = {
        {1080, 1920, 1.f, {1080, 1920}},           {720, 1280, 720.f / 1080, {1080, 1920}},
        {480, 800, 800.f / 1920, {1152, 1920}},    {2048, 1536, 0.8f, {2560, 1920}},
        {1536, 2048, 2048.f / 1920, {1440, 1920}},
    };
    GameObject* c = canvas();
    auto* scaler = c->addComponent<CanvasScaler>();
    scaler->screenMatchMode = ScreenMatchMode::Expand;
    scaler->matchWidthOrHeight = 0;  // not used when expanding
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.width) + "x" + std::to_string(k.height));
        setScreen(k.width, k.height);
        EXPECT_NEAR(scaler->scale(), k.scale, 1e-5);
        Rect whole = c->getComponent<Canvas>()->rect();
        EXPECT_NEAR(whole.width, k.units[0], 0.05);
        EXPECT_NEAR(whole.height, k.units[1], 0.05);
    }
    EXPECT_FLOAT_EQ(expandScale({0, 800}, {1080, 1920}), 1);
}

// A text's size is in canvas units like its rectangle, so a label that fits its box on the
// reference screen fits it on every screen instead of wrapping or spilling over.
TEST_F(ScreenScale, CanvasTextScalesWithItsCanvas) {
    GameObject* c = canvas();
    c->addComponent<CanvasScaler>()->screenMatchMode = ScreenMatchMode::Expand;
    Text* label = element<Text>(c, "label", {40, 40, 1000, 200});
    label->text = "Pinch the capsule to open it!";
    label->fontSize = 56;
    label->wordWrap = false;
    auto extent = [&] {
        DrawList2D list;
        label->draw(list, label->getComponent<RectTransform>()->screenRect(), {});
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const Vertex2D& v : list.vertices())
            lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
        return hi - lo;
    };
    setScreen(1080, 1920);
    const glm::vec2 reference = extent();
    ASSERT_GT(reference.x, 400);  // one line of 56-pixel letters
    ASSERT_LT(reference.x, 1000);
    setScreen(480, 800);  // 800 / 1920 of the reference
    const glm::vec2 small = extent();
    EXPECT_NEAR(small.x, reference.x * 800 / 1920, reference.x * 0.05f);
    EXPECT_NEAR(small.y, reference.y * 800 / 1920, reference.y * 0.1f + 2);
}

TEST_F(ScreenScale, DegenerateSizesScaleByOne) {
    EXPECT_FLOAT_EQ(referenceScale({0, 1920}, {1080, 1920}, 0.5f), 1);
    EXPECT_FLOAT_EQ(referenceScale({1080, 1920}, {0, 0}, 0.5f), 1);
    // match outside 0..1 is held to it
    EXPECT_FLOAT_EQ(referenceScale({540, 1920}, {1080, 1920}, -3), 0.5f);
    EXPECT_FLOAT_EQ(referenceScale({540, 1920}, {1080, 1920}, 7), 1);
}

}  // namespace
}  // namespace eng::test
