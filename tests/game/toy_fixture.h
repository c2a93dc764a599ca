#pragma once
// The headless runtime with every scene of the build list built empty in code, the play scene
// loaded, a play controller holding the hint panels 4 and 5 (closed), and helpers for toys,
// clips and presses.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/input/scripted_input.h"
#include "engine/runtime.h"
#include "game/close_tutorials.h"
#include "game/items.h"
#include "game/scratch_it.h"
#include "game/scratch_progress.h"
#include "game/shake_button.h"
#include "game/tutorial_gate.h"
#include "support/engine_fixture.h"

namespace qv::test {

inline const std::vector<std::string> kBuildList = {
    "PrePostAd",          "home",          "test",          "Album",
    "Cat 1 - 6",          "Human 7 - 12",  "Human 13 - 18", "Human 19 - 24",
    "Human 25 - 30",      "Horse 31 - 36", "T-Rex 37 - 42", "Diano 43 - 48",
    "Cat And Dog 49 - 54"};

class ToyTest : public eng::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::installRuntime(engine(), {});
        auto& scenes = engine().scenes();
        for (const std::string& name : kBuildList)
            scenes.registerBuilder(name, [this, name](eng::Engine&) {
                if (auto it = builders_.find(name); it != builders_.end()) it->second();
            });
        scenes.setBuildList(kBuildList);
        scenes.loadSceneNow("test");
    }

    std::string sceneName() { return engine().scenes().activeScene().name(); }

    static std::shared_ptr<eng::AudioClip> clip(const std::string& name, float seconds = 0.1f) {
        return eng::AudioClip::create(
            name, std::vector<float>(static_cast<size_t>(seconds * 8000.f), 0.f), 1, 8000);
    }

    // A hint panel (inactive) with a closer on its child.
    eng::GameObject* makePanel(const std::string& name, bool open = false) {
        auto* panel = make(name);
        make(name + " closer", panel)->addComponent<CloseToturials>();
        panel->setActive(open);
        return panel;
    }

    // The play controller, not tracking any foil, with hint panels 4 and 5.
    ScretchProgress* makeController() {
        auto* progress = make("Controller")->addComponent<ScretchProgress>();
        progress->isStopUpdateing = true;
        progress->Tutorial4 = makePanel("Tutorial4");
        progress->Tutorial5 = makePanel("Tutorial5");
        return progress;
    }

    // A toy with three clip animations named in AniName and one sound of its own; `ready`
    // finishes it before it becomes active.
    Items* makeToy(int itemID, const std::function<void(Items&)>& ready = {}) {
        auto* object = make("Toy " + std::to_string(itemID));
        object->setActive(false);
        auto* animation = object->addComponent<eng::Animation>();
        for (const char* name : {"Idle", "Dance", "Jump"}) {
            auto c = std::make_shared<eng::AnimationClip>();
            c->name = name;
            c->length = 1;
            c->loop = true;
            animation->addClip(c);
        }
        object->addComponent<eng::AudioSource>()->playOnAwake = false;
        auto* toy = object->addComponent<Items>();
        toy->ItemID = itemID;
        toy->AniName = {"Idle", "Dance", "Jump"};
        toy->Clips = {clip("own", 0.2f)};
        toy->ThrowSound = clip("throw");
        if (ready) ready(*toy);
        object->setActive(true);
        return toy;
    }

    eng::ScriptedInput& input() { return *eng::scriptedInput(); }
    void press(glm::vec2 at) {
        input().press(at);
        frames(1);
    }
    void release(glm::vec2 at) {
        input().release(at);
        frames(1);
    }
    void tap(glm::vec2 at) {
        press(at);
        release(at);
    }
    // A vertical drag from `from` to `to`, released at the end.
    void swipe(glm::vec2 from, glm::vec2 to) {
        press(from);
        for (int i = 1; i <= 5; ++i) {
            input().move(from + (to - from) * (static_cast<float>(i) / 5));
            frames(1);
        }
        release(to);
    }

    std::map<std::string, std::function<void()>> builders_;
};

}  // namespace qv::test
