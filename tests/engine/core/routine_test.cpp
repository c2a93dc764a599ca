/*
 * Drives coroutine routines through a real engine frame by frame and checks when each kind of wait
 * resumes and what ends a routine early. The routine bodies on Runner and Holder append words to
 * one shared trace or bump a tick counter, and the tests compare these after stepping whole frames
 * or spans of time. A routine runs up to its first wait inside startRoutine, before any frame, so
 * expected counts start from that first run. The fixture builds the engine first, then empties the
 * trace and makes a fresh runner.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Outlives every engine and component here, so a routine can still write to it after its owner is
// gone. Being global, it also carries over between tests unless SetUp clears it.
std::vector<std::string> trace;

class Runner : public Component {
    ENG_COMPONENT(Runner, Component)
public:
    Routine waitsInTurn() {
        trace.push_back("begin");
        co_await NextFrame{};
        trace.push_back("frame " + std::to_string(Time::frameCount()));
        co_await WaitSeconds{0.5f};
        trace.push_back("scaled");
        co_await WaitRealSeconds{0.25f};
        trace.push_back("real");
        co_await WaitUntil{[this] { return ready; }};
        trace.push_back("until");
        co_await EndOfFrame{};
        trace.push_back("end of frame");
    }
    Routine child() {
        co_await WaitSeconds{0.2f};
        trace.push_back("child done");
    }
    Routine parent() {
        co_await startRoutine(child());
        trace.push_back("parent resumed");
    }
    // Ticks before it waits, so the count is one for the start plus one for each frame lived
    // through.
    Routine forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine throws() {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
    // After destroyImmediate the component behind this is gone, so the rest of the body may touch
    // only globals such as trace, never a member.
    Routine destroysItsOwner() {
        co_await NextFrame{};
        Engine::current().destroyImmediate(&gameObject());
        trace.push_back("after destroy");  // the frame is still alive until this returns
    }
    void lateUpdate() override {
        if (lateMarks) trace.push_back("late");
    }
    bool ready = false;
    bool lateMarks = false;
    int ticks = 0;
};
ENG_REGISTER(Runner) {}

// Holds a wait that captures a string; destroying the frame must free it.
class Holder : public Component {
    ENG_COMPONENT(Holder, Component)
public:
    // The payload is taken by value so that it lives in the coroutine frame; a reference would
    // dangle once the caller's temporary string died, long before the wait ends.
    Routine waitLong(std::string payload) {
        co_await WaitSeconds{100};
        trace.push_back(payload);
    }
};
ENG_REGISTER(Holder) {}

class Routines : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        trace.clear();
        runner = make("r")->addComponent<Runner>();
    }
    Runner* runner = nullptr;
};

TEST_F(Routines, EachWaitResumesAtItsTime) {
    runner->lateMarks = false;
    runner->startRoutine(runner->waitsInTurn());
    EXPECT_EQ(trace, (std::vector<std::string>{"begin"})) << "runs at once up to its first wait";
    frames(1);
    EXPECT_EQ(trace.back(), "frame 1");
    // 0.45 s falls short of the 0.5 s wait; the 0.1 s that follows brings the total to 0.55 s and
    // passes it.
    seconds(0.45);
    EXPECT_EQ(trace.back(), "frame 1");
    seconds(0.1);
    EXPECT_EQ(trace.back(), "scaled");
    seconds(0.3);
    EXPECT_EQ(trace.back(), "real");
    frames(5);
    EXPECT_EQ(trace.back(), "real");
    runner->ready = true;
    runner->lateMarks = true;
    frames(1);
    // The condition is seen after update and the end-of-frame wait ends in the same frame,
    // after lateUpdate.
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace[trace.size() - 3], "until");
    EXPECT_EQ(trace[trace.size() - 2], "late");
    EXPECT_EQ(trace.back(), "end of frame");
}

TEST_F(Routines, ScaledWaitStandsStillAtTimeScaleZeroAndRealWaitGoesOn) {
    Time::setTimeScale(0);
    // The lambda captures nothing on purpose: its closure dies at the end of this statement, while
    // the coroutine goes on and would reach any capture through it.
    runner->startRoutine([]() -> Routine {
        co_await WaitSeconds{0.1f};
        trace.push_back("scaled");
    }());
    runner->startRoutine([]() -> Routine {
        co_await WaitRealSeconds{0.1f};
        trace.push_back("real");
    }());
    seconds(1);
    EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
    EXPECT_DOUBLE_EQ(Time::time(), 0.0);
    Time::setTimeScale(1);
    seconds(0.2);
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, AwaitingAnotherRoutineResumesAfterItEnds) {
    runner->startRoutine(runner->parent());
    // The child waits 0.2 s: nothing has happened at 0.15 s, and by 0.25 s both child and parent
    // have finished, in that order.
    seconds(0.15);
    EXPECT_TRUE(trace.empty());
    seconds(0.1);
    EXPECT_EQ(trace, (std::vector<std::string>{"child done", "parent resumed"}));
}

TEST_F(Routines, StopOneAndStopAll) {
    RoutineHandle h = runner->startRoutine(runner->forever());
    frames(3);
    // One tick at the start and three from the frames; the two routines started below add one each
    // before being stopped, which gives 6.
    EXPECT_EQ(runner->ticks, 4);
    runner->stopRoutine(h);
    EXPECT_FALSE(engine().routineRunning(h));
    frames(3);
    EXPECT_EQ(runner->ticks, 4);
    runner->startRoutine(runner->forever());
    runner->startRoutine(runner->forever());
    runner->stopAllRoutines();
    frames(2);
    EXPECT_EQ(runner->ticks, 6);
}

TEST_F(Routines, DeactivatingTheOwnerEndsItsRoutinesForGood) {
    runner->startRoutine(runner->forever());
    frames(2);
    runner->gameObject().setActive(false);
    frames(2);
    runner->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(runner->ticks, 3) << "a reactivated object does not get its routines back";
}

TEST_F(Routines, OwnerDestroyedWhileTheRoutineWaitsFreesItWithoutResuming) {
    auto* holder = make("h")->addComponent<Holder>();
    holder->startRoutine(holder->waitLong(std::string(200, 'x')));
    frames(1);
    engine().destroy(&holder->gameObject());
    frames(1);
    seconds(200);
    EXPECT_TRUE(trace.empty());
}

TEST_F(Routines, RoutineThatDestroysItsOwnObjectIsReapedAfterItReturns) {
    Ref<Runner> ref(runner);
    runner->startRoutine(runner->destroysItsOwner());
    frames(2);
    EXPECT_FALSE(ref);
    EXPECT_EQ(trace, (std::vector<std::string>{"after destroy"}));
}

TEST_F(Routines, AnExceptionEndsOnlyThatRoutine) {
    runner->startRoutine(runner->throws());
    runner->startRoutine(runner->forever());
    // One tick at the start plus three frames makes 4, so the neighbour missed no frame when the
    // other routine threw in the first.
    frames(3);
    EXPECT_TRUE(log::contains("boom"));
    EXPECT_EQ(runner->ticks, 4);
}

TEST_F(Routines, InactiveOwnerCannotStartARoutine) {
    runner->gameObject().setActive(false);
    RoutineHandle h = runner->startRoutine(runner->forever());
    // The empty handle and the zero count together show that the body was not entered, since
    // forever ticks before its first wait.
    EXPECT_FALSE(h);
    EXPECT_EQ(runner->ticks, 0);
}

}  // namespace
}  // namespace eng::test
