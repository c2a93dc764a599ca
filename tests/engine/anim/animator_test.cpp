/*
 * Runs a small state machine, given as JSON text, on an object with one child, and checks which
 * state it is in and what pose its clips write. Tests set parameters, let frames pass and then
 * read the state, since a transition is taken during an update and not inside the setter. A second
 * group feeds the parser faulty controllers and looks for the reason in the error text. The last
 * group loads controllers and clips from files, where instances share one controller and
 * unreadable files are refused.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/anim/animation_system.h"
#include "engine/anim/animator.h"
#include "engine/core/read_file.h"
#include "source_paths.h"
#include "support/engine_fixture.h"

namespace eng::test {
namespace {

// Idle (looping, still) -isPopUp-> PopUp (y 0..2 over 1 s) -exit-> Done; P2 toggles Pulse
// from any state; PopUp fades to Fade on "fade" over 0.5 s.
const char* kController = R"({
  "parameters": [ { "name": "isPopUp", "type": "trigger" }, { "name": "fade", "type": "trigger" },
                  { "name": "P2", "type": "bool" }, { "name": "level", "type": "int", "default": 1 } ],
  "clips": {
    "Rise": { "curves": [ { "path": "", "property": "position", "keys": [[0, 0, 0, 0], [1, 0, 2, 0]] },
                          { "path": "Lid", "property": "rotation", "keys": [[0, 0, 0, 0], [1, 90, 0, 0]] } ] },
    "Still": { "loop": true, "length": 0.5,
               "curves": [ { "path": "", "property": "position", "keys": [[0, 0, 0, 0]] } ] },
    "Side": { "curves": [ { "path": "", "property": "position", "keys": [[0, 4, 0, 0], [1, 4, 0, 0]] } ] }
  },
  "layers": [ { "name": "Base", "default": "Idle",
    "states": [ { "name": "Idle", "clip": "Still" }, { "name": "PopUp", "clip": "Rise" },
                { "name": "Done", "clip": "Still" }, { "name": "Pulse", "clip": "Still" },
                { "name": "Fade", "clip": "Side" } ],
    "transitions": [
      { "from": "Idle", "to": "PopUp", "conditions": [ { "trigger": "isPopUp" } ] },
      { "from": "PopUp", "to": "Idle", "conditions": [ { "trigger": "isPopUp" } ] },
      { "from": "PopUp", "to": "Done", "exitTime": 1 },
      { "from": "PopUp", "to": "Fade", "conditions": [ { "trigger": "fade" } ], "duration": 0.5 },
      { "from": "*", "to": "Pulse", "conditions": [ { "bool": "P2", "is": true } ] },
      { "from": "Pulse", "to": "Idle", "conditions": [ { "bool": "P2", "is": false },
                                                       { "int": "level", "greater": 0 } ] } ] } ]
})";

// Gives each test an animator in its default state, Idle. The child is named Lid because the Rise
// clip addresses it by that path.
class AnimAnimator : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        installAnimation(engine());
        egg = make("Egg");
        lid = make("Lid", egg);
        std::string error;
        // The clips are written inside the controller text, so the path mapping can hand back its
        // input unchanged.
        auto ctl = AnimatorController::parse(
            kController, [](const std::string& p) { return p; }, error);
        ASSERT_NE(ctl, nullptr) << error;
        animator = egg->addComponent<Animator>();
        animator->controller = ctl;
    }
    // Accepts the short state name or the one with the layer in front, as isName() does. During a
    // fade this is still the state being left.
    bool in(const char* state) { return animator->getCurrentAnimatorStateInfo(0).isName(state); }
    GameObject* egg = nullptr;
    GameObject* lid = nullptr;
    Animator* animator = nullptr;
};

// Both fullPathHash and nameHash cover the layer and the state name together, while shortNameHash
// covers the state name alone. Code that compares hashes has to use the matching form.
TEST_F(AnimAnimator, TriggerMovesToTheNextStateWhoseFullPathHashIsBaseDotName) {
    frames(2);
    EXPECT_TRUE(in("Idle"));
    animator->setTrigger("isPopUp");
    frames(1);
    AnimatorStateInfo info = animator->getCurrentAnimatorStateInfo(0);
    EXPECT_EQ(info.fullPathHash, Animator::stringToHash("Base.PopUp"));
    EXPECT_EQ(info.nameHash, Animator::stringToHash("Base.PopUp"));
    EXPECT_EQ(info.shortNameHash, Animator::stringToHash("PopUp"));
    EXPECT_TRUE(info.isName("Base.PopUp"));
    EXPECT_FALSE(info.isName("Idle"));
    frames(3);  // the trigger was used up: PopUp -isPopUp-> Idle does not fire
    EXPECT_TRUE(in("PopUp"));
}

// Halfway through the one-second clip the object has risen to 1 of 2 and the lid has turned 45 of
// 90 degrees. The tolerances leave room for the frame in which the trigger was taken.
TEST_F(AnimAnimator, ClipPoseIsWrittenToTheObjectAndItsChild) {
    animator->setTrigger("isPopUp");
    frames(1);
    seconds(0.5);
    EXPECT_NEAR(egg->transform().localPosition.y, 1.0f, 0.05f);
    EXPECT_NEAR(lid->transform().localEulerAngles().x, 45.f, 2.f);
}

// The way back needs P2 false and level above 0. Level starts at its default of 1, so clearing P2
// is enough here.
TEST_F(AnimAnimator, BoolTransitionsGoAndComeBack) {
    frames(1);
    animator->setBool("P2", true);
    EXPECT_TRUE(animator->getBool("P2"));
    frames(1);
    EXPECT_TRUE(in("Pulse"));
    frames(5);
    EXPECT_TRUE(in("Pulse"));  // no re-entry from any state into itself
    // Five frames are roughly 0.08 s of a 0.5 s clip, so the time is far from a full pass.
    EXPECT_LT(animator->getCurrentAnimatorStateInfo(0).normalizedTime, 1.f);
    animator->setBool("P2", false);
    frames(1);
    EXPECT_TRUE(in("Idle"));
}

// Both conditions of the transition must hold. With level at 0, clearing P2 leaves the state
// waiting in Pulse, and raising level later releases it without P2 being set again.
TEST_F(AnimAnimator, IntConditionHoldsTheTransitionBack) {
    animator->setInteger("level", 0);
    animator->setBool("P2", true);
    frames(1);
    animator->setBool("P2", false);
    frames(3);
    EXPECT_TRUE(in("Pulse"));
    animator->setInteger("level", 3);
    frames(1);
    EXPECT_TRUE(in("Idle"));
}

// An exitTime of 1 means one full pass of the clip. At 0.9 the state still holds; 0.15 s later the
// pass is over and Done takes over. Done plays the still clip, which explains why y drops from 2
// to 0.
TEST_F(AnimAnimator, ExitTimeTransitionAtTheEndOfTheClip) {
    animator->setTrigger("isPopUp");
    frames(1);
    seconds(0.9);
    EXPECT_TRUE(in("PopUp"));
    EXPECT_NEAR(animator->getCurrentAnimatorStateInfo(0).normalizedTime, 0.9f, 0.03f);
    seconds(0.15);
    EXPECT_TRUE(in("Done"));
    EXPECT_NEAR(egg->transform().localPosition.y, 0.f, 1e-4f);
}

// PopUp keeps x at 0 and Fade holds it at 4, so halfway through the 0.5 s fade x is near 2. The
// whole test stays below one second of PopUp, so its own exit at the end of the clip does not
// interfere.
TEST_F(AnimAnimator, TransitionWithDurationCrossFades) {
    animator->setTrigger("isPopUp");
    frames(1);
    seconds(0.2);
    animator->setTrigger("fade");
    frames(1);
    EXPECT_TRUE(animator->isInTransition(0));
    // While the fade runs, the target is reported as the next state. It becomes the current one
    // when the fade ends, as the checks at the end show.
    EXPECT_TRUE(animator->getNextAnimatorStateInfo(0).isName("Fade"));
    seconds(0.25);
    float x = egg->transform().localPosition.x;
    EXPECT_GT(x, 1.f);
    EXPECT_LT(x, 3.f);
    seconds(0.3);
    EXPECT_FALSE(animator->isInTransition(0));
    EXPECT_TRUE(in("Fade"));
    EXPECT_NEAR(egg->transform().localPosition.x, 4.f, 1e-4f);
}

// Both the pose and the state time have to stand still while disabled. If time ran on, the second
// that passes would carry PopUp beyond its end, and enabling it again would find the object in
// Done at height 0 instead of rising further.
TEST_F(AnimAnimator, DisabledAnimatorKeepsItsPoseAndTime) {
    animator->setTrigger("isPopUp");
    frames(1);
    seconds(0.3);
    animator->setEnabled(false);
    glm::vec3 pose = egg->transform().localPosition;
    float t = animator->getCurrentAnimatorStateInfo(0).normalizedTime;
    seconds(1.0);
    EXPECT_EQ(egg->transform().localPosition, pose);
    EXPECT_FLOAT_EQ(animator->getCurrentAnimatorStateInfo(0).normalizedTime, t);
    EXPECT_TRUE(in("PopUp"));
    animator->setEnabled(true);
    seconds(0.2);
    EXPECT_GT(egg->transform().localPosition.y, pose.y);
}

// Starts PopUp in the middle at double speed. One frame plus 0.2 s adds about 0.43, giving roughly
// 0.93. That stays below 1, so the exit to Done does not fire before the time is read.
TEST_F(AnimAnimator, PlayJumpsToAStateAndSpeedScalesTime) {
    animator->play("Base.PopUp", -1, 0.5f);
    animator->speed = 2;
    frames(1);
    seconds(0.2);
    EXPECT_NEAR(animator->getCurrentAnimatorStateInfo(0).normalizedTime,
                0.5f + 2 * (0.2f + 1 / 60.f), 0.03f);
}

// A wrong name or a wrong type is logged and does not stop the program. The second part uses a
// parameter that does exist, but as a trigger, so setting it as a bool gets a different message.
TEST_F(AnimAnimator, UnknownParameterWarnsAndReadsAsFalse) {
    animator->setBool("nope", true);
    EXPECT_FALSE(animator->getBool("nope"));
    EXPECT_TRUE(log::contains("parameter 'nope' does not exist"));
    animator->setBool("isPopUp", true);
    EXPECT_TRUE(log::contains("has another type"));
}

// The label ends up in the test's name. The message is a fragment to be found inside the error
// text, so the parser may add more around it.
struct BadController {
    const char* label;
    const char* json;
    const char* message;
};

class AnimControllerErrors : public ::testing::TestWithParam<BadController> {};

// A faulty controller must give null together with a reason. The path mapping returns its input,
// so the missing clip file is looked up under the very name the message has to contain.
TEST_P(AnimControllerErrors, NameTheFault) {
    std::string error;
    EXPECT_EQ(AnimatorController::parse(
                  GetParam().json, [](const std::string& p) { return p; }, error),
              nullptr);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Apart from the first three, the cases are complete up to their one fault. The bad target, for
// example, has a valid layer with a state A, so the parser gets past those checks and stops at the
// unknown state B.
INSTANTIATE_TEST_SUITE_P(
    AnimControllers, AnimControllerErrors,
    ::testing::Values(
        BadController{"notJson", "{", "not a JSON object"},
        BadController{"noLayers", R"({"layers": []})", "needs a list of layers"},
        BadController{"noStates", R"({"layers": [{"name": "Base"}]})", "needs a list of states"},
        BadController{"badTarget", R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "B", "exitTime": 1}]}]})",
                      "no state 'B'"},
        BadController{"unknownParam", R"({"layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"trigger": "t"}]}]}]})",
                      "no parameter 't'"},
        BadController{
            "wrongKind",
            R"({"parameters": [{"name": "b", "type": "bool"}], "layers": [{"states": [{"name": "A"}],
            "transitions": [{"from": "A", "to": "A", "conditions": [{"trigger": "b"}]}]}]})",
            "is not a trigger"},
        BadController{"badKey", R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [
            {"property": "position", "keys": [[0, 1]]}]}}]}]})",
                      "a key is [time, x, y, z]"},
        BadController{"badProperty", R"({"layers": [{"states": [{"name": "A", "clip": {"curves": [
            {"property": "colour", "keys": [[0, 1, 1, 1]]}]}}]}]})",
                      "unknown property 'colour'"},
        BadController{"missingClipFile",
                      R"({"layers": [{"states": [{"name": "A", "clip": "nowhere.json"}]}]})",
                      "no clip 'nowhere.json'"}),
    [](const auto& info) { return std::string(info.param.label); });

// A scene names the controller file; it is loaded once and shared.
class AnimControllerFiles : public EngineTest {
protected:
    // The content root lies inside the test's own directory, so the files written by a test are
    // the ones the engine loads.
    void configure(EngineConfig& c) override { c.contentDir = dir_.path() + "/content"; }
    // The path is relative to the content root. Parent directories are created first, because
    // opening an output file does not create them.
    void write(const std::string& rel, const std::string& text) {
        std::filesystem::create_directories(
            std::filesystem::path(config_.contentDir + "/" + rel).parent_path());
        std::ofstream(config_.contentDir + "/" + rel) << text;
    }
};

// Two objects are made from one template to see that they hold the same controller object, not two
// equal copies. A change to a loaded controller would therefore reach both.
TEST_F(AnimControllerFiles, TemplateNamesTheControllerAndItsClipFile) {
    installAnimation(engine());
    write("animators/clips/grow.json",
          R"({ "curves": [ { "property": "scale", "keys": [[0, 1, 1, 1], [1, 3, 3, 3]] } ] })");
    write(
        "animators/grow.json",
        R"({ "layers": [ { "states": [ { "name": "Grow", "clip": "animators/clips/grow.json" } ] } ] })");
    write("templates/t.json", R"({ "object": { "name": "T", "components": [
        { "type": "Animator", "fields": { "controller": "animators/grow.json" } } ] } })");
    GameObject* a = engine().instantiateTemplate("templates/t.json");
    GameObject* b = engine().instantiateTemplate("templates/t.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    auto* an = a->getComponent<Animator>();
    ASSERT_NE(an->controller, nullptr);
    EXPECT_EQ(an->controller, b->getComponent<Animator>()->controller);
    // The file gives its layer no name and names no default state. The layer is called Base, and
    // its single state is the one that runs.
    EXPECT_EQ(an->controller->layers[0].name, "Base");
    // The scale grows from 1 to 3 in one second, so it is about 2 after half of it.
    seconds(0.5);
    EXPECT_NEAR(a->transform().localScale.x, 2.f, 0.05f);
    EXPECT_TRUE(an->getCurrentAnimatorStateInfo(0).isName("Base.Grow"));
}

// Reads the egg controller from the source tree instead of the test's directory. Clip paths inside
// it are relative to the content root, so the mapping puts that root in front.
TEST_F(AnimControllerFiles, ShippedEggControllerLoads) {
    config_.contentDir = QV_SOURCE_DIR "/content";
    auto ctl = loadAnimatorController(
        config_.contentDir + "/animators/egg.json",
        [this](const std::string& p) { return config_.contentDir + "/" + p; });
    ASSERT_NE(ctl, nullptr);
    // findParameter() gives an index, so 0 is a valid result and a negative one means not found.
    EXPECT_GE(ctl->findParameter(Animator::stringToHash("isSplite")), 0);
}

// An animation file that is not a file, or far too big, is refused with its reason instead of
// being read without end.
TEST_F(AnimControllerFiles, AnEndlessOrHugeFileIsRefused) {
    const std::string huge = dir_.path() + "/huge.json";
    // Creates an empty file, since resize_file() needs one that exists. Growing it to one byte
    // over the limit avoids writing that much data.
    std::ofstream{huge};
    std::filesystem::resize_file(huge, kContentFileLimit + 1);
    for (const std::string& path : {std::string("/dev/zero"), huge}) {
        // Cleared for each path, so the counts below belong to this path alone.
        log::clearCaptured();
        EXPECT_EQ(loadAnimationClip(path), nullptr) << path;
        EXPECT_EQ(loadAnimatorController(path, [](const std::string& p) { return p; }), nullptr)
            << path;
        // One error from the clip loader and one from the controller loader. The total being
        // exactly 2 means the refusal is all that is logged, with no parse error after it.
        EXPECT_EQ(log::total(LogLevel::Error), 2u) << path;
        EXPECT_EQ(log::count("cannot read " + path), 2) << path;
    }
}

}  // namespace
}  // namespace eng::test
