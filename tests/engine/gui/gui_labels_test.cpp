// The two GUI passes as components see them, and the labels the layout pass keeps for scripted
// play: what each control shows, who drew it and where.
#include <gtest/gtest.h>

#include <functional>

#include "engine/gui/gui.h"
#include "engine/gui/gui_labels.h"
#include "engine/gui/gui_system.h"
#include "engine/render/render_system.h"
#include "support/engine_fixture.h"

namespace eng::test {

class LabelProbe : public Component {
    ENG_COMPONENT(LabelProbe, Component)
public:
    std::function<void()> draw;
    // A probe is added before its draw function is set, so an empty one is skipped.
    void onGUI() override {
        if (draw) draw();
    }
};
ENG_REGISTER(LabelProbe) {}

// A second drawer, to tell components apart.
class OtherLabelProbe : public LabelProbe {
    // Inherits the drawing unchanged; what differs is the static type, which the labels report as
    // the drawer.
    ENG_COMPONENT(OtherLabelProbe, LabelProbe)
};
ENG_REGISTER(OtherLabelProbe) {}

namespace {

class GuiLabelsTest : public EngineTest {
protected:
    // The base set-up comes first, as both installs work on its engine. The Null backend lets the
    // passes run without a window.
    void SetUp() override {
        EngineTest::SetUp();
        installRendering(engine(), RenderBackendKind::Null);
        installGui(engine());
    }
    template <class P = LabelProbe>
    P* probe(std::function<void()> draw) {
        auto* p = make("probe")->addComponent<P>();
        p->draw = std::move(draw);
        return p;
    }
    // The name matters here: a control that shows a picture and no text is labelled with it.
    std::shared_ptr<Texture> picture(const std::string& name) {
        auto t = std::make_shared<Texture>(4, 4, Color::white());
        t->name = name;
        return t;
    }
};

TEST_F(GuiLabelsTest, ACounterAdvancedInOnePassMovesOnceAFrame) {
    int perFrame = 0, everyCall = 0, layoutCalls = 0;
    // The probe draws nothing and only counts its calls: five frames of two passes make ten calls,
    // five in each pass.
    probe([&] {
        ++everyCall;
        if (GUI::isLayoutPass())
            ++layoutCalls;
        else
            ++perFrame;
    });
    EXPECT_FALSE(GUI::isLayoutPass()) << "outside the passes";
    frames(5);
    EXPECT_EQ(perFrame, 5);
    EXPECT_EQ(layoutCalls, 5);
    EXPECT_EQ(everyCall, 10) << "onGUI runs in both passes";
}

TEST_F(GuiLabelsTest, NothingIsKeptUnlessRecording) {
    // Recording is left off, so the list stays empty although a button is drawn in both frames.
    probe([] { GUI::button({0, 0, 10, 10}, "Play"); });
    frames(2);
    EXPECT_FALSE(GuiLabels::recording());
    EXPECT_TRUE(GuiLabels::lastFrame().empty());
}

TEST_F(GuiLabelsTest, EachControlKeepsItsLabelDrawerAndScreenRectangle) {
    auto icon = picture("icon");
    GUIStyle banner = GUI::skin().button;
    // A copy of the skin's button style, so giving it a picture leaves the skin itself alone.
    banner.normal.background = picture("banner");
    probe([&] {
        GUI::setDepth(-5);
        GUI::box({0, 0, 100, 50}, "Title");
        GUI::label({0, 60, 100, 20}, "Hint");
        GUI::drawTexture({10, 10, 20, 20}, icon);
        // Full transparency does not remove the control: it is kept with alpha 0, an empty label
        // and takesInput set.
        GUI::setColor({1, 1, 1, 0});
        GUI::button({200, 300, 80, 40}, "");  // an invisible tap area: no label
        GUI::setColor(Color::white());
        GUI::button({0, 100, 320, 50}, "", banner);  // the picture is the style's
        GUI::button({0, 200, 40, 40}, icon);
        GUI::textArea({0, 250, 100, 40}, "notes");
    });
    probe<OtherLabelProbe>([] { GUI::button({500, 500, 60, 30}, "OK"); });
    // Recording has to be on before the frame whose labels are wanted.
    GuiLabels::setRecording(true);
    frames(1);
    auto labels = GuiLabels::lastFrame();
    struct Want {
        const char* label;
        const TypeInfo* drawer;
        Rect rect;
        float alpha;
        bool takesInput;
    };
    const TypeInfo* mine = &LabelProbe::staticType();
    // In drawing order, first component first. Box, label and texture take no input; the buttons
    // and the text area do.
    const Want want[] = {
        {"Title", mine, {0, 0, 100, 50}, 1, false},
        {"Hint", mine, {0, 60, 100, 20}, 1, false},
        {"icon", mine, {10, 10, 20, 20}, 1, false},
        {"", mine, {200, 300, 80, 40}, 0, true},
        {"banner", mine, {0, 100, 320, 50}, 1, true},
        {"icon", mine, {0, 200, 40, 40}, 1, true},
        {"notes", mine, {0, 250, 100, 40}, 1, true},
        {"OK", &OtherLabelProbe::staticType(), {500, 500, 60, 30}, 1, true},
    };
    // An assertion that stops the test, because the loop below indexes want by the number of
    // labels. Eight entries for two passes also show that a control is not kept twice.
    ASSERT_EQ(labels.size(), std::size(want));
    for (size_t i = 0; i < labels.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(labels[i].label, want[i].label);
        EXPECT_EQ(labels[i].drawer, want[i].drawer);
        EXPECT_EQ(labels[i].rect, want[i].rect);
        EXPECT_EQ(labels[i].alpha, want[i].alpha);
        EXPECT_EQ(labels[i].takesInput, want[i].takesInput);
    }
    EXPECT_EQ(labels[0].depth, -5);
    EXPECT_EQ(labels[7].depth, 0) << "each component starts from depth 0";
}

TEST_F(GuiLabelsTest, RectanglesFollowTheGuiMatrixAndOnlyTheLastFrameIsKept) {
    int frame = 0;
    probe([&] {
        // Doubling about the origin turns {10, 20, 30, 40} into {20, 40, 60, 80}.
        GUI::scaleAroundPivot({2, 2}, {0, 0});
        GUI::button({10, 20, 30, 40}, "Scaled");
        // Without this reset the rotation would be combined with the scaling above.
        GUI::setMatrix(glm::mat4(1));
        GUI::rotateAroundPivot(90, {50, 50});
        // The pivot is the button's own top-left corner. A quarter turn takes an offset (dx, dy)
        // to (-dy, dx), so the far corner at (20, 10) goes to (-10, 20), and the upright rectangle
        // around the result is {40, 50, 10, 20}.
        GUI::button({50, 50, 20, 10}, "Turned");
        // Counted in the layout pass alone, so it rises by one a frame and not by two.
        if (GUI::isLayoutPass()) ++frame;
        if (frame == 1) GUI::label({0, 0, 5, 5}, "First frame only");
    });
    GuiLabels::setRecording(true);
    frames(1);
    ASSERT_EQ(GuiLabels::lastFrame().size(), 3u);
    frames(1);
    auto labels = GuiLabels::lastFrame();
    // Two and not five: the second frame's labels replace the first frame's.
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0].rect, (Rect{20, 40, 60, 80}));
    // Turned clockwise about its top-left corner: it now hangs down and to the left of it.
    EXPECT_NEAR(labels[1].rect.x, 40, 1e-4);
    EXPECT_NEAR(labels[1].rect.y, 50, 1e-4);
    EXPECT_NEAR(labels[1].rect.width, 10, 1e-4);
    EXPECT_NEAR(labels[1].rect.height, 20, 1e-4);
    // Switching recording off also empties what was kept.
    GuiLabels::setRecording(false);
    EXPECT_TRUE(GuiLabels::lastFrame().empty());
}

}  // namespace
}  // namespace eng::test
