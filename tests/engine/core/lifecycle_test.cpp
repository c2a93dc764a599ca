/*
 * Pins down the order and timing of component lifecycle calls, and how long objects, references
 * and per-run values live. A recording component appends each call to one shared list; a test
 * changes the world, runs frames and compares what was added since it last took the list. Awake
 * and enable calls come at once, start and the update phases come with frames, and an ordinary
 * destroy disables at once but deletes at the end of the frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Shared by every Recorder, so the order across objects can be seen as well as the order within
// one.
std::vector<std::string> calls;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public Component {
    ENG_COMPONENT(Recorder, Component)
public:
    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onGUI() override { note("onGUI"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void onApplicationPause(bool p) override { note(p ? "pause" : "resume"); }
    void onApplicationQuit() override { note("quit"); }

private:
    void note(const char* what) { calls.push_back(name() + "." + what); }
};
ENG_REGISTER(Recorder) {}

// Spawns a Recorder object from inside update, once.
class Spawner : public Component {
    ENG_COMPONENT(Spawner, Component)
public:
    void update() override {
        // Without this flag each frame would create another child.
        if (spawned) return;
        spawned = true;
        GameObject* o = Engine::current().createObject("child");
        o->addComponent<Recorder>();
    }
    bool spawned = false;
};
ENG_REGISTER(Spawner) {}

class Lifecycle : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The list outlives each test, so whatever an earlier one left in it must go before the
        // next begins.
        calls.clear();
    }
    // Empties the list as it hands it over, so each check sees only the calls since the last one.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
};

using V = std::vector<std::string>;

TEST_F(Lifecycle, OneFrameRunsEveryPhaseInOrder) {
    make("a")->addComponent<Recorder>();
    EXPECT_EQ(take(), (V{"a.awake", "a.onEnable"}));
    // 1/60 s per frame and a 0.02 s fixed step: the first frame has no fixed step, the second one.
    frames(1);
    EXPECT_EQ(take(), (V{"a.start", "a.update", "a.lateUpdate", "a.onGUI"}));
    frames(1);
    // Two frames make 0.033 s, so one fixed step of 0.02 s is due and 0.013 s stay over for later.
    EXPECT_EQ(take(), (V{"a.fixedUpdate", "a.update", "a.lateUpdate", "a.onGUI"}));
}

TEST_F(Lifecycle, DeactivationDisablesAndReactivationEnablesWithoutSecondAwakeOrStart) {
    GameObject* parent = make("p");
    GameObject* child = make("c", parent);
    child->addComponent<Recorder>();
    frames(1);
    take();
    parent->setActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    frames(1);
    // One call from the deactivation and none from the frame: an inactive parent silences the
    // child, though the child's own flag stays on.
    EXPECT_EQ(take(), (V{"c.onDisable"}));
    parent->setActive(true);
    frames(1);
    // The third frame reaches 0.05 s, which makes the second fixed step due. The first one passed
    // while the child was inactive and is not made up.
    EXPECT_EQ(take(), (V{"c.onEnable", "c.fixedUpdate", "c.update", "c.lateUpdate", "c.onGUI"}));
}

TEST_F(Lifecycle, ObjectCreatedInactiveAwakesOnFirstActivation) {
    GameObject* o = make("late");
    o->setActive(false);
    auto* r = o->addComponent<Recorder>();
    frames(2);
    EXPECT_TRUE(take().empty());
    o->setActive(true);
    EXPECT_EQ(take(), (V{"late.awake", "late.onEnable"}));
    // Disabled before a frame has run, so start is still outstanding and must stay so.
    r->setEnabled(false);
    EXPECT_EQ(take(), (V{"late.onDisable"}));
    frames(1);
    EXPECT_TRUE(take().empty()) << "a disabled component gets no calls and no start";
}

TEST_F(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdate) {
    make("spawner")->addComponent<Spawner>();
    frames(1);
    V got = take();
    // It joins at the next phase: start before lateUpdate, never an update this frame.
    EXPECT_EQ(got, (V{"child.awake", "child.onEnable", "child.start", "child.lateUpdate",
                      "child.onGUI"}));
    frames(1);
    EXPECT_EQ(take(), (V{"child.fixedUpdate", "child.update", "child.lateUpdate", "child.onGUI"}));
}

TEST_F(Lifecycle, PauseAndQuitReachActiveComponents) {
    make("a")->addComponent<Recorder>();
    GameObject* off = make("off");
    off->addComponent<Recorder>();
    off->setActive(false);
    // Drops the setup calls, among them the onDisable of "off".
    take();
    engine().setPaused(true);
    // Asking for the state it is already in sends nothing, so only one pause is recorded.
    engine().setPaused(true);
    engine().setPaused(false);
    engine().requestQuit();
    EXPECT_EQ(take(), (V{"a.pause", "a.resume", "a.quit"}));
    EXPECT_TRUE(Application::quitRequested());
}

TEST_F(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameChildrenFirst) {
    GameObject* parent = make("p");
    parent->addComponent<Recorder>();
    GameObject* child = make("c", parent);
    child->addComponent<Recorder>();
    frames(1);
    take();
    // References are taken while the objects live, as the plain pointers must not be used once the
    // frame has deleted them.
    Ref<GameObject> parentRef(parent), childRef(child);
    Ref<Recorder> recorder(child->getComponent<Recorder>());
    engine().destroy(parent);
    engine().destroy(parent);  // a second destroy does nothing
    EXPECT_TRUE(parentRef) << "still there until the flush";
    EXPECT_FALSE(parent->activeInHierarchy());
    // Disabling happens inside destroy, parent first; the onDestroy calls below wait for the flush
    // and go children first.
    EXPECT_EQ(take(), (V{"p.onDisable", "c.onDisable"}));
    EXPECT_EQ(engine().find("p"), nullptr) << "a destroyed object is not found any more";
    frames(1);
    EXPECT_EQ(take(), (V{"c.onDestroy", "p.onDestroy"}));
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(recorder);
    EXPECT_EQ(recorder.get(), nullptr);
}

TEST_F(Lifecycle, DestroyImmediateAndDelayedDestroy) {
    GameObject* now = make("now");
    now->addComponent<Recorder>();
    take();
    Ref<GameObject> nowRef(now);
    engine().destroyImmediate(now);
    EXPECT_FALSE(nowRef);
    EXPECT_EQ(take(), (V{"now.onDisable", "now.onDestroy"}));

    Ref<GameObject> later(make("later"));
    engine().destroy(later.get(), 0.5f);
    // The two waits make 0.45 s and then 0.55 s, on either side of the 0.5 s delay.
    seconds(0.45);
    EXPECT_TRUE(later);
    seconds(0.1);
    EXPECT_FALSE(later);
}

TEST_F(Lifecycle, DelayedDestroysComeDueInTheOrderAskedAndTheRestWait) {
    // The delays are out of order and hold two equal pairs, so both sorting by time and keeping
    // the order asked among equals are tested.
    const float delays[] = {0.3f, 0.1f, 0.5f, 0.1f, 0.3f};
    std::vector<Ref<GameObject>> objects;
    for (size_t i = 0; i < std::size(delays); ++i) {
        GameObject* o = make("d" + std::to_string(i));
        o->addComponent<Recorder>();
        objects.emplace_back(o);
        engine().destroy(o, delays[i]);
    }
    // This one also has a delayed destroy waiting at 0.3 s, which must come to nothing when its
    // time arrives.
    engine().destroy(objects[4].get());  // gone before its time
    frames(1);
    take();
    // Keeps only the calls that end a component, since the living Recorders fill the list with
    // updates.
    auto ends = [&] {
        V out;
        for (const std::string& c : take())
            if (c.ends_with("onDisable") || c.ends_with("onDestroy")) out.push_back(c);
        return out;
    };
    seconds(0.2);
    // About 0.22 s have passed, so both 0.1 s delays are due. Both objects are disabled first, and
    // the flush then deletes them in the same order.
    EXPECT_EQ(ends(), (V{"d1.onDisable", "d3.onDisable", "d1.onDestroy", "d3.onDestroy"}));
    seconds(0.2);
    // At about 0.42 s the 0.3 s delays are due; d0 goes, and d4 adds nothing as it went long
    // before.
    EXPECT_EQ(ends(), (V{"d0.onDisable", "d0.onDestroy"}));
    std::vector<bool> alive;
    for (auto& o : objects) alive.push_back(static_cast<bool>(o));
    EXPECT_EQ(alive, (std::vector<bool>{false, false, true, false, false}));
    seconds(0.2);
    EXPECT_FALSE(objects[2]);
}

TEST_F(Lifecycle, ComponentDestroyedAloneLeavesItsObject) {
    GameObject* o = make("o");
    auto* r = o->addComponent<Recorder>();
    frames(1);
    take();
    engine().destroy(r);
    frames(1);
    EXPECT_EQ(take(), (V{"o.onDisable", "o.onDestroy"}));
    EXPECT_EQ(o->getComponent<Recorder>(), nullptr);
    EXPECT_EQ(engine().find("o"), o);
}

TEST_F(Lifecycle, RefsFromAnEarlierEngineAreNull) {
    Ref<GameObject> old(make("x"));
    EXPECT_TRUE(old);
    // The old engine is gone before the next is built; a plain assignment would build the new one
    // while the old still lived.
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
    // Gives the new engine an object too, so the old reference has something it could wrongly
    // resolve to.
    GameObject* fresh = make("y");
    EXPECT_FALSE(old) << "a reference never resolves into another engine's object";
    EXPECT_TRUE(Ref<GameObject>(fresh));
}

TEST_F(Lifecycle, PerRunValuesStartAfreshInEachEngine) {
    // Static, so the same object lives through both engines and has to notice the change by
    // itself.
    static PerRun<int> counter(7);
    counter = 9;
    EXPECT_EQ(counter.get(), 9);
    engine_.reset();
    engine_ = std::make_unique<Engine>(config_);
    EXPECT_EQ(counter.get(), 7);
}

}  // namespace
}  // namespace eng::test
