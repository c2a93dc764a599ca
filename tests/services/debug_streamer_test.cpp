#include "services/debug_streamer.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"

namespace qv::test {
namespace {

class DebugStreamerTest : public eng::test::EngineTest {
protected:
    DebugStreamer* overlay() {
        // Created on first use and then reused, so a test can call this repeatedly without making
        // a second overlay, which would remove itself.
        if (!streamer_) streamer_ = make("Debugger")->addComponent<DebugStreamer>();
        return streamer_;
    }
    // Looked up afresh on each call because the text object comes and goes with the overlay; null
    // when there is none.
    eng::Text* text() {
        eng::GameObject* o = engine().find("Debug Streamer");
        return o ? o->getComponent<eng::Text>() : nullptr;
    }
    static void add(const std::string& line) { DebugStreamer::messages.get().push_back(line); }
    DebugStreamer* streamer_ = nullptr;
};

TEST_F(DebugStreamerTest, KeepsTheLastLinesNewestAtTheBottom) {
    overlay();
    for (int i = 1; i <= 6; ++i) add("line " + std::to_string(i));
    frames(1);
    ASSERT_NE(text(), nullptr);
    EXPECT_EQ(text()->text, "line 2\nline 3\nline 4\nline 5\nline 6");
    EXPECT_EQ(overlay()->messageHistory.front(), "line 6");
    EXPECT_EQ(text()->color, (eng::Color{0, 1, 0, 1}));
    EXPECT_TRUE(DebugStreamer::messages.get().empty());

    add("line 7");
    frames(1);
    EXPECT_EQ(overlay()->displayText, "line 3\nline 4\nline 5\nline 6\nline 7");
}

TEST_F(DebugStreamerTest, SpinnerFollowsEachNewLine) {
    overlay()->showLineMovement = true;
    overlay()->numberOfLines = 3;
    for (const char* l : {"a", "b", "c", "d", "e"}) add(l);
    frames(1);
    // With a limit of three, a and b are trimmed but still use up a mark each. The final index of
    // 1 fits five steps round a cycle of four.
    EXPECT_EQ(overlay()->displayText, "c\t|\nd\t/\ne\t-");
    EXPECT_EQ(overlay()->patternIndex, 1);
}

// Viewport position, alignment and pixel offset per anchor, seen as the text's screen rectangle.
TEST_F(DebugStreamerTest, AnchorsPlaceTheText) {
    const float W = static_cast<float>(eng::Screen::width()),
                H = static_cast<float>(eng::Screen::height());
    const float o = 7;
    struct Case {
        eng::TextAnchor anchor;
        float dx, dy;  // the rectangle's move from the full screen (canvas pixels, y up)
    };
    const Case cases[] = {
        {eng::TextAnchor::UpperLeft, o, -o},   {eng::TextAnchor::UpperCenter, 0, -o},
        {eng::TextAnchor::UpperRight, -o, -o}, {eng::TextAnchor::MiddleLeft, o, 0},
        {eng::TextAnchor::MiddleCenter, 0, 0}, {eng::TextAnchor::MiddleRight, -o, 0},
        {eng::TextAnchor::LowerLeft, o, o},    {eng::TextAnchor::LowerCenter, 0, o},
        {eng::TextAnchor::LowerRight, -o, o},
    };
    overlay()->pixelOffset = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        overlay()->anchorAt = c.anchor;
        frames(1);
        ASSERT_NE(text(), nullptr);
        EXPECT_EQ(text()->alignment, c.anchor);
        auto* rect = text()->getComponent<eng::RectTransform>();
        EXPECT_EQ(rect->rect(), (eng::Rect{c.dx, c.dy, W, H}));
        EXPECT_EQ(overlay()->_anchorAt, c.anchor);
    }
}

TEST_F(DebugStreamerTest, SecondOverlayRemovesItselfAndDisablingRemovesTheText) {
    overlay();
    frames(1);
    DebugStreamer* second = make("Second")->addComponent<DebugStreamer>();
    // A Ref turns false once its target is destroyed, whereas the raw pointer would dangle.
    eng::Ref<DebugStreamer> secondRef(second);
    // Queued while both overlays exist, so the line must end up with the first and not be lost
    // with the second.
    add("x");
    frames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(engine().findAll("Debug Streamer").size(), 1u);
    EXPECT_EQ(overlay()->displayText, "x");

    overlay()->setEnabled(false);
    frames(1);
    EXPECT_EQ(engine().find("Debug Streamer"), nullptr);
}

}  // namespace
}  // namespace qv::test
