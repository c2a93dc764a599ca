/*
 * Checks the input state that scripts poll and what is passed on from it to the GUI and to
 * colliders. Each test queues scripted changes, runs a frame to take them in and then reads the
 * Input queries, the GUI pointer or a recorder on the fixture's box. Presses and releases show as
 * edges for one frame, while held state lasts until the release. The GUI is installed only by the
 * tests that need it, and a press it takes must stay away from the colliders behind it.
 */
#include "engine/gui/gui.h"
#include "engine/gui/gui_system.h"
#include "engine/render/screen.h"
#include "tests/engine/input/input_fixture.h"

namespace eng::test {

TEST_F(InputTest, TouchPhasesFollowTheScript) {
    input().press({100, 200}, 3);
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    Touch t = Input::getTouch(0);
    EXPECT_EQ(t.fingerId, 3);
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(100, 200));
    // A frame without new events turns a held touch from Began to Stationary.
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Stationary);
    input().move({130, 180}, 3);
    frames(1);
    t = Input::getTouch(0);
    EXPECT_EQ(t.phase, TouchPhase::Moved);
    EXPECT_EQ(t.deltaPosition, glm::vec2(30, -20));
    // The time runs from the touch's last change, not from the last frame: the press was two
    // frames ago, with a still frame between.
    EXPECT_NEAR(t.deltaTime, 2.f / 60, 1e-4);
    input().release({130, 180}, 3);
    frames(1);
    // A lifted touch remains readable as Ended for one frame, and only then does the count drop to
    // 0.
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SecondChangeOfAFingerWaitsForTheNextFrame) {
    // All three changes are queued before one frame. The first frame shows only the press at its
    // own position, so a quick tap is not lost. The second takes the move and the release
    // together: Moved is never seen, but the Ended touch has the moved position.
    input().press({10, 10});
    input().move({50, 10});
    input().release({50, 10});
    frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(10, 10));
    frames(1);
    EXPECT_EQ(Input::getTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::getTouch(0).position, glm::vec2(50, 10));
}

TEST_F(InputTest, FirstTouchDrivesTheMouseButton) {
    input().press({300, 400});
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(0));
    EXPECT_TRUE(Input::getMouseButton(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(300, 400));
    // A second finger neither presses the mouse button again nor pulls the pointer to (600, 600);
    // the mouse keeps following the first.
    input().press({600, 600}, 1);
    input().move({320, 420});
    frames(1);
    EXPECT_FALSE(Input::getMouseButtonDown(0));
    EXPECT_EQ(Input::mousePosition(), glm::vec2(320, 420));
    input().release({320, 420});
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonUp(0));
    // The second finger does not take over the mouse when the first lifts, so the button stays up
    // although a touch remains.
    EXPECT_FALSE(Input::getMouseButton(0));
    frames(1);
    EXPECT_FALSE(Input::getMouseButtonUp(0));
    EXPECT_EQ(Input::touchCount(), 1);  // the second finger is still down
}

TEST_F(InputTest, MouseKeysWheelAndAccelerometer) {
    // The value before any script sets one: one unit straight down.
    EXPECT_EQ(Input::acceleration(), glm::vec3(0, -1, 0));
    input().mouseDown({5, 6}, 1);
    input().keyDown(KeyCode::Escape);
    input().wheel({0, 2});
    input().setAcceleration({0.5f, -1, 0});
    frames(1);
    EXPECT_TRUE(Input::getMouseButtonDown(1));
    EXPECT_FALSE(Input::getMouseButton(0));
    EXPECT_TRUE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::anyKeyDown());
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 2));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -1, 0));
    // With nothing new queued, the key's down edge and the wheel fall back, while the held key and
    // the acceleration keep their values.
    frames(1);
    EXPECT_FALSE(Input::getKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::getKey(KeyCode::Escape));
    EXPECT_EQ(Input::mouseScrollDelta(), glm::vec2(0, 0));
    EXPECT_EQ(Input::acceleration(), glm::vec3(0.5f, -1, 0));
    input().keyUp(KeyCode::Escape);
    input().mouseUp({5, 6}, 1);
    frames(1);
    EXPECT_TRUE(Input::getKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::getKey(KeyCode::Escape));
    EXPECT_TRUE(Input::getMouseButtonUp(1));
    EXPECT_FALSE(Input::anyKey());
}

TEST_F(InputTest, QuickTapsAtOnePlaceCountUp) {
    for (int i = 1; i <= 3; ++i) {
        input().press({200, 200});
        frames(1);
        EXPECT_EQ(Input::getTouch(0).tapCount, i);
        // Lifted a pixel or two from the press, which still counts as the same place. Two frames
        // let the ended touch disappear before the next press.
        input().release({202, 201});
        frames(2);
    }
    // The pause breaks the series, so the next tap at the same place counts from 1 again.
    seconds(1);
    input().press({200, 200});
    frames(1);
    EXPECT_EQ(Input::getTouch(0).tapCount, 1);
}

TEST_F(InputTest, GuiPointerIsTheMouseFromTheTopLeft) {
    installGui(engine());
    // Input measures y from the bottom and the GUI from the top, so 300 becomes the screen height
    // minus 300.
    input().press({100, 300});
    frames(1);
    // The GUI clears its press flag after its pass; the position stays.
    EXPECT_EQ(GUI::pointer().position, glm::vec2(100, Screen::height() - 300));
    EXPECT_TRUE(GUI::pointer().down);
    input().release({100, 300});
    frames(1);
    EXPECT_FALSE(GUI::pointer().down);
}

// Counts the tap calls on its object.
class TapRecorder : public Component {
    ENG_COMPONENT(TapRecorder, Component)
public:
    // Kept apart so that a test can tell a lift on the object from one that ended elsewhere, which
    // raises ups but not buttons.
    int downs = 0, ups = 0, buttons = 0;
    void onMouseDown() override { ++downs; }
    void onMouseUp() override { ++ups; }
    void onMouseUpAsButton() override { ++buttons; }
};
ENG_REGISTER(TapRecorder) {}

TEST_F(InputTest, TapOnColliderReachesOnMouseUpAsButton) {
    auto* rec = target_->addComponent<TapRecorder>();
    input().press(centre());
    frames(1);
    EXPECT_EQ(rec->downs, 1);
    EXPECT_EQ(rec->ups, 0);
    input().release(centre());
    frames(1);
    EXPECT_EQ(rec->ups, 1);
    EXPECT_EQ(rec->buttons, 1);

    // Released away from the collider: up, but not as a button.
    input().press(centre());
    // The up call goes to the object that was pressed, wherever the finger lifts; only the button
    // call needs the lift to be over it as well.
    input().move({10, 10});
    input().release({10, 10});
    frames(3);
    EXPECT_EQ(rec->downs, 2);
    EXPECT_EQ(rec->ups, 2);
    EXPECT_EQ(rec->buttons, 1);

    // Pressed beside it: nothing at all.
    input().mouseDown({10, 10});
    input().mouseUp({10, 10});
    frames(2);
    EXPECT_EQ(rec->downs, 2);
    EXPECT_EQ(rec->ups, 2);
}

// A GUI button over the collider, as a dialog over the scene.
class ButtonOverScene : public Component {
    ENG_COMPONENT(ButtonOverScene, Component)
public:
    int clicks = 0;
    void onGUI() override {
        if (GUI::button(
                {0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())},
                "OK"))
            ++clicks;
    }
};
ENG_REGISTER(ButtonOverScene) {}

TEST_F(InputTest, PressTakenByTheGuiNeverReachesTheColliderBehind) {
    installGui(engine());
    auto* rec = target_->addComponent<TapRecorder>();
    auto* dialog = make("Dialog")->addComponent<ButtonOverScene>();
    // Lets the dialog go through one GUI pass before the press arrives.
    frames(1);
    input().press(centre());
    frames(1);
    // The dialog closes while the finger is still down; lifting it must not tap the scene.
    dialog->gameObject().setActive(false);
    // The finger is held through a frame without the dialog, so nothing covers the box at the
    // lift. Only the fact that the GUI took the press can keep the box from hearing it.
    frames(1);
    input().release(centre());
    frames(1);
    EXPECT_EQ(rec->downs + rec->ups + rec->buttons, 0);

    // With the dialog gone the same tap reaches the collider.
    frames(1);
    input().press(centre());
    input().release(centre());
    // Press and release were queued together and take a frame each, so two frames are needed.
    frames(2);
    EXPECT_EQ(rec->buttons, 1);
}

TEST_F(InputTest, DisabledComponentHearsNoTap) {
    auto* rec = target_->addComponent<TapRecorder>();
    // The object and its collider stay active, so the tap can still land on the box; only the
    // disabled component must be passed over.
    rec->setEnabled(false);
    input().press(centre());
    input().release(centre());
    frames(2);
    EXPECT_EQ(rec->downs + rec->ups + rec->buttons, 0);
}

}  // namespace eng::test
