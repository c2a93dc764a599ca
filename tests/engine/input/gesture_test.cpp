/*
 * Plays scripted fingers, mouse and wheel through whole engine frames and checks which gesture
 * events come out, with their object, distance, direction and speed. Input calls only queue
 * changes, so a test runs frames after them and then reads what a listening component has
 * recorded. The fixture's box lies under the middle of the screen: centre() touches it, while
 * points such as (100, 100) miss it and give events with no object. Later tests cover the lifetime
 * of subscriptions, and a canvas lying in front of the box.
 */
#include <vector>

#include "engine/gui/canvas.h"
#include "engine/input/gestures.h"
#include "support/param_names.h"
#include "tests/engine/input/input_fixture.h"

namespace eng::test {

// Subscribes to every gesture while enabled and keeps what it heard.
class GestureLog : public Component {
    ENG_COMPONENT(GestureLog, Component)
public:
    std::vector<GestureEvent> heard;
    void onEnable() override {
        // Nothing here unsubscribes by hand: the component is passed as the owner, and a disabled
        // or destroyed owner must stop hearing events. Enabling runs this loop again, so a
        // subscription that outlived the disabling would record each event twice.
        for (GestureType t : {GestureType::TouchDown, GestureType::Tap, GestureType::LongTap,
                              GestureType::Swipe, GestureType::PinchIn, GestureType::PinchOut,
                              GestureType::DragStart, GestureType::DragEnd})
            Gestures::subscribe(t, *this, [this](const GestureEvent& e) { heard.push_back(e); });
    }
    // Returns copies in the order heard, so a result taken earlier in a test does not grow with
    // later input; call it again after more frames.
    std::vector<GestureEvent> of(GestureType t) const {
        std::vector<GestureEvent> out;
        for (auto& e : heard)
            if (e.type == t) out.push_back(e);
        return out;
    }
};
ENG_REGISTER(GestureLog) {}

class GestureTest : public InputTest {
protected:
    void SetUp() override {
        InputTest::SetUp();
        // The listener sits on an object of its own, not on the box, so it hears gestures wherever
        // they land and the object has to be read from pickedObject.
        log_ = make("Listener")->addComponent<GestureLog>();
    }
    GestureLog* log_ = nullptr;
};

TEST_F(GestureTest, PinchOutThenInOnTheTouchedObject) {
    glm::vec2 c = centre();
    input().press(c - glm::vec2(100, 0), 0);
    input().press(c + glm::vec2(100, 0), 1);
    frames(1);
    // The gap between the fingers grows from 200 to 300 pixels, hence a deltaPinch of 100. Both
    // moves are queued before a single frame, so they make one event and not one per finger.
    input().move(c - glm::vec2(150, 0), 0);
    input().move(c + glm::vec2(150, 0), 1);
    frames(1);
    auto outs = log_->of(GestureType::PinchOut);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_EQ(outs[0].pickedObject.get(), target_);
    EXPECT_NEAR(outs[0].deltaPinch, 100, 1e-3);
    // The fingers stay symmetrical about the centre, so their midpoint is exactly c and can be
    // compared without a tolerance.
    EXPECT_EQ(outs[0].startPosition, c);

    // The gap shrinks from 300 to 240. The 60 is measured from the last pinch event, not from the
    // first press, and is positive for PinchIn too: the type alone tells the direction.
    input().move(c - glm::vec2(120, 0), 0);
    input().move(c + glm::vec2(120, 0), 1);
    frames(1);
    auto ins = log_->of(GestureType::PinchIn);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].pickedObject.get(), target_);
    EXPECT_NEAR(ins[0].deltaPinch, 60, 1e-3);

    // Pinching fingers make no taps, swipes or drags.
    input().release(c - glm::vec2(120, 0), 0);
    input().release(c + glm::vec2(120, 0), 1);
    frames(2);
    EXPECT_TRUE(log_->of(GestureType::Tap).empty());
    EXPECT_TRUE(log_->of(GestureType::Swipe).empty());
    EXPECT_TRUE(log_->of(GestureType::DragStart).empty());
}

TEST_F(GestureTest, PinchBesideTheObjectHasNoObject) {
    input().press({100, 100}, 0);
    input().press({300, 100}, 1);
    frames(1);
    // One moving finger is enough for a pinch: the gap goes from 200 to 250 while finger 1 rests.
    input().move({50, 100}, 0);
    frames(1);
    auto outs = log_->of(GestureType::PinchOut);
    ASSERT_EQ(outs.size(), 1u);
    EXPECT_FALSE(outs[0].pickedObject);
}

TEST_F(GestureTest, WheelPinchesAtTheMouse) {
    input().mouseMove(centre());
    frames(1);
    // A negative wheel step pinches in, and one step counts as the fixed WheelPinchPixels. The
    // mouse was placed over the box first because the object is picked at its position.
    input().wheel({0, -1});
    frames(1);
    auto ins = log_->of(GestureType::PinchIn);
    ASSERT_EQ(ins.size(), 1u);
    EXPECT_EQ(ins[0].pickedObject.get(), target_);
    EXPECT_EQ(ins[0].deltaPinch, GestureThresholds::WheelPinchPixels);
}

struct SwipeCase {
    // Pixels from press to release, with y growing upwards, so a positive y is a stroke up.
    glm::vec2 delta;
    SwipeDirection direction;
};

// A fixture of its own keeps the parameter away from the plain GestureTest cases, which have none
// to read.
class GestureSwipe : public GestureTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(GestureSwipe, QuickStrokeIsASwipeWithDirectionSpeedAndObject) {
    glm::vec2 start = centre();
    glm::vec2 end = start + GetParam().delta;
    input().press(start);
    frames(1);
    // The stroke is spread over three frames in equal thirds. The last step already reaches the
    // end point, so the release adds no movement.
    for (int i = 1; i <= 3; ++i) {
        input().move(start + GetParam().delta * (static_cast<float>(i) / 3));
        frames(1);
    }
    input().release(end);
    frames(1);
    auto swipes = log_->of(GestureType::Swipe);
    ASSERT_EQ(swipes.size(), 1u);
    const GestureEvent& s = swipes[0];
    EXPECT_EQ(s.swipe, GetParam().direction);
    EXPECT_EQ(s.startPosition, start);
    EXPECT_EQ(s.position, end);
    EXPECT_EQ(s.pickedObject.get(), target_);
    // Press to release spans four frames, three moves and the lift, at 60 frames a second. For the
    // delta {0, 300} that is 300 / (4 / 60) = 4500 pixels a second.
    EXPECT_NEAR(s.swipeSpeed, glm::length(GetParam().delta) / (4.f / 60), 1);
    // A swipe does not replace the drag: the same stroke also reports one start and one end, but
    // no tap.
    EXPECT_EQ(log_->of(GestureType::DragStart).size(), 1u);
    EXPECT_EQ(log_->of(GestureType::DragEnd).size(), 1u);
    EXPECT_TRUE(log_->of(GestureType::Tap).empty());
}

// Three of the strokes are straight or nearly so; {-120, 30} leans upwards and must still count as
// Left, because the longer axis decides.
INSTANTIATE_TEST_SUITE_P(GestureDirections, GestureSwipe,
                         ::testing::Values(SwipeCase{{0, 300}, SwipeDirection::Up},
                                           SwipeCase{{20, -200}, SwipeDirection::Down},
                                           SwipeCase{{-120, 30}, SwipeDirection::Left},
                                           SwipeCase{{400, 0}, SwipeDirection::Right}),
                         ([](const auto& info) {
                             // Indexed by the enum's value, so the order must follow
                             // SwipeDirection. The case index is appended, giving names such as
                             // Up0 and Down1. The parentheses round the lambda keep the commas in
                             // this list from splitting the macro's arguments.
                             const char* names[] = {"None", "Up", "Down", "Left", "Right"};
                             return names[static_cast<int>(info.param.direction)] +
                                    std::to_string(info.index);
                         }));

TEST_F(GestureTest, SlowStrokeIsADragButNoSwipe) {
    input().press({100, 100});
    frames(1);
    // The finger covers 300 pixels, as far as the upward swipe case, but a second passes before it
    // lifts. The time alone rules out a swipe, and the drag is still reported.
    input().move({100, 400});
    seconds(1);
    input().release({100, 400});
    frames(1);
    EXPECT_TRUE(log_->of(GestureType::Swipe).empty());
    EXPECT_EQ(log_->of(GestureType::DragEnd).size(), 1u);
    EXPECT_FALSE(log_->of(GestureType::DragStart)[0].pickedObject);
}

TEST_F(GestureTest, TapAndLongTap) {
    input().press(centre());
    frames(2);
    // Lifting about 7 pixels from the press still counts as a tap, so a slightly unsteady finger
    // is tolerated.
    input().release(centre() + glm::vec2(5, 5));
    frames(1);
    auto taps = log_->of(GestureType::Tap);
    ASSERT_EQ(taps.size(), 1u);
    EXPECT_EQ(taps[0].pickedObject.get(), target_);
    ASSERT_EQ(log_->of(GestureType::TouchDown).size(), 1u);
    EXPECT_EQ(log_->of(GestureType::TouchDown)[0].pickedObject.get(), target_);

    input().press({100, 100});
    // No long tap after 0.7 seconds, but one by 0.9. It is reported while the finger is still
    // down, without waiting for the release.
    seconds(0.7);
    EXPECT_TRUE(log_->of(GestureType::LongTap).empty());
    seconds(0.2);
    ASSERT_EQ(log_->of(GestureType::LongTap).size(), 1u);
    EXPECT_FALSE(log_->of(GestureType::LongTap)[0].pickedObject);
    input().release({100, 100});
    frames(1);
    EXPECT_EQ(log_->of(GestureType::Tap).size(), 1u);  // a long tap is no tap
}

TEST_F(GestureTest, DestroyedOrDisabledListenerIsNotCalled) {
    GestureLog* other = make("Other")->addComponent<GestureLog>();
    input().press({100, 100});
    input().release({100, 100});
    frames(2);
    ASSERT_EQ(other->of(GestureType::Tap).size(), 1u);

    // The Ref turns false once its object is destroyed, so the test can check that without
    // touching the dead pointer.
    Ref<GameObject> otherRef(&other->gameObject());
    engine().destroy(&other->gameObject());
    log_->setEnabled(false);
    // A handler that destroys the other listener during the same event.
    GestureLog* killer = make("Killer")->addComponent<GestureLog>();
    GestureLog* victim = make("Victim")->addComponent<GestureLog>();
    Ref<GameObject> victimRef(&victim->gameObject());
    int victimTaps = 0;
    // The killer subscribes its handler before the victim does, so the victim is still subscribed
    // when the tap begins and is destroyed while it is being delivered. Its count must stay 0 all
    // the same.
    Gestures::onTap(*killer, [&](const GestureEvent&) { engine().destroy(victimRef.get()); });
    Gestures::onTap(*victim, [&](const GestureEvent&) { ++victimTaps; });
    frames(1);
    input().press({100, 100});
    input().release({100, 100});
    frames(2);
    EXPECT_FALSE(otherRef);
    EXPECT_EQ(log_->of(GestureType::Tap).size(), 1u);  // only the tap from before
    EXPECT_FALSE(victimRef);
    EXPECT_EQ(victimTaps, 0);

    // Enabled again, it subscribes again in onEnable and hears once per tap.
    log_->setEnabled(true);
    input().press({100, 100});
    input().release({100, 100});
    frames(2);
    // The first tap and this one. A count of 3 would mean that the old subscription had survived
    // the disabling.
    EXPECT_EQ(log_->of(GestureType::Tap).size(), 2u);
}

TEST_F(GestureTest, UnsubscribedTokenHearsNothing) {
    int calls = 0;
    GestureToken token = Gestures::onTouchDown(*log_, [&](const GestureEvent&) { ++calls; });
    input().press({100, 100});
    frames(1);
    EXPECT_EQ(calls, 1);
    Gestures::unsubscribe(token);
    input().release({100, 100});
    // A different finger is used so that this press need not wait behind finger 0's release, as a
    // second change of the same finger would.
    input().press({100, 100}, 1);
    frames(3);
    EXPECT_EQ(calls, 1);
}

// A canvas button in front of the box: a touch on it reports the button, not the box behind;
// beside the button the box is touched as before.
TEST_F(GestureTest, CanvasElementThatTakesTheTouchIsHitBeforeTheSceneBehindIt) {
    GameObject* canvas = make("Canvas");
    canvas->addComponent<Canvas>();
    canvas->addComponent<GraphicRaycaster>();
    make("EventSystem")->addComponent<EventSystem>();
    GameObject* button = make("Button", canvas);
    button->addComponent<RectTransform>()->sizeDelta = {200, 200};
    button->addComponent<Image>();
    button->addComponent<Button>();
    GameObject* label = make("Label", button);
    label->addComponent<RectTransform>()->sizeDelta = {100, 40};
    label->addComponent<Image>();  // a picture on the button passes the touch to it
    frames(1);

    // The button reaches 100 pixels from the middle and the label 50 by 20. So the centre lies on
    // the label, (80, 80) off it on the bare button, and 250 to the right past the button but
    // still on the box.
    const glm::vec2 beside = centre() + glm::vec2(250, 0);
    for (glm::vec2 at : {centre(), centre() + glm::vec2(80, 80), beside}) {
        input().press(at);
        frames(1);
        input().release(at);
        frames(1);
    }
    auto downs = log_->of(GestureType::TouchDown);
    auto taps = log_->of(GestureType::Tap);
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(taps.size(), 3u);
    // The first two points must both report the button, even though the label is in front of it at
    // the centre.
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(downs[i].pickedObject.get(), button) << i;
        EXPECT_EQ(taps[i].pickedObject.get(), button) << i;
    }
    EXPECT_EQ(downs[2].pickedObject.get(), target_);
    EXPECT_EQ(taps[2].pickedObject.get(), target_);

    // Without an event system the canvas takes no input, and the box is touched through it.
    engine().find("EventSystem")->setActive(false);
    input().press(centre());
    frames(1);
    input().release(centre());
    frames(1);
    EXPECT_EQ(log_->of(GestureType::TouchDown).back().pickedObject.get(), target_);
}

TEST_F(GestureTest, MouseActsAsAFingerWithoutTouches) {
    input().mouseDown(centre());
    frames(1);
    input().mouseUp(centre());
    frames(1);
    auto taps = log_->of(GestureType::Tap);
    ASSERT_EQ(taps.size(), 1u);
    // The mouse makes the same tap as a finger but carries an id of its own, by which a handler
    // can tell them apart.
    EXPECT_EQ(taps[0].fingerId, kMouseFingerId);
    EXPECT_EQ(taps[0].pickedObject.get(), target_);
}

}  // namespace eng::test
