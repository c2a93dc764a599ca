/*
 * Opens a capsule and plays out the reveal in timed steps. Pinches, long taps and editor clicks
 * all end in open(), which checks its guards and starts toy(). That routine creates a random toy
 * of the played skin, stores it in Gift and starts reveal(), which spawns the effects, removes the
 * lower part and passes the toy on for the camera zoom.
 */
#include "game/surprise_egg.h"

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/input/gestures.h"
#include "game/egg_roster.h"
#include "game/scratch_progress.h"
#include "game/shake_egg.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(SuppriceEgg) {
    b.field("SP", &SuppriceEgg::SP)
        .field("Partical", &SuppriceEgg::Partical)
        .field("ParticalOpen", &SuppriceEgg::ParticalOpen)
        .field("DownPart", &SuppriceEgg::DownPart)
        .field("Clip", &SuppriceEgg::Clip)
        .field("MainEgg", &SuppriceEgg::MainEgg)
        .field("isFinishAnimation", &SuppriceEgg::isFinishAnimation)
        .field("Gift", &SuppriceEgg::Gift);
}

void SuppriceEgg::start() {
    Instance = this;
}

void SuppriceEgg::onEnable() {
    auto handler = [this](const eng::GestureEvent&) { open(); };
    eng::Gestures::onPinchIn(*this, handler);
    eng::Gestures::onPinchOut(*this, handler);
    eng::Gestures::onLongTap(*this, handler);
}

void SuppriceEgg::onDisable() {
    eng::Gestures::unsubscribeAll(*this);
}

// A ShakEgg on this object takes precedence; the scene is searched only when there is none. With
// neither, shake mode counts as off.
bool SuppriceEgg::shakeModeOn() const {
    const ShakEgg* shaker = getComponent<ShakEgg>();
    if (!shaker) shaker = eng::Engine::current().findComponent<ShakEgg>();
    return shaker && shaker->isShake;
}

bool SuppriceEgg::open() {
    if (TutorialGate::panelOpen() || isFinishAnimation || shakeModeOn()) return false;
    if (auto* animator = gameObject().getComponentInChildren<eng::Animator>())
        animator->setTrigger("isPopUp");
    // Set before the routine's first wait, so a second gesture during the 1.1 s is refused and no
    // second toy is created.
    isFinishAnimation = true;
    startRoutine(toy());
    return true;
}

void SuppriceEgg::onMouseDown() {
    // A development aid: on devices a click does nothing.
    if (eng::Application::platform() != eng::Platform::WindowsEditor) return;
    if (!open()) return;
    // Reached only when open() succeeded, so a refused click stays silent.
    if (auto* source = getComponent<eng::AudioSource>(); source && Clip) source->playOneShot(Clip);
}

eng::Routine SuppriceEgg::toy() {
    co_await eng::WaitSeconds{1.1f};
    const int played = eng::Settings::getInt(roster::kPlayedSkinKey, 0);
    LoadSurpriseEgg* roster = LoadSurpriseEgg::Instance.get();
    const clsEggSkins* skin = roster ? roster->skin(played) : nullptr;
    // Covers a missing roster, an unknown skin and an empty list, so the pick below has at least
    // one entry to choose from.
    if (!skin || skin->Giftes.empty()) {
        eng::log::error("SuppriceEgg: no toys for the skin " + std::to_string(played) +
                        " in the play scene's roster");
        co_return;
    }
    const std::string& pick =
        skin->Giftes[eng::Random::range(0, static_cast<int>(skin->Giftes.size()))];
    eng::GameObject* gift = eng::Engine::current().instantiateTemplate(pick, &transform());
    if (!gift) {
        eng::log::error("SuppriceEgg: cannot create the toy '" + pick + "'");
        co_return;
    }
    gift->transform().setPosition(SP ? SP->transform().position() : transform().position());
    Gift = gift;
    startRoutine(reveal());
}

eng::Routine SuppriceEgg::reveal() {
    auto& engine = eng::Engine::current();
    co_await eng::WaitSeconds{0.1f};
    if (!ParticalOpen.empty())
        if (auto* effect = engine.instantiateTemplate(ParticalOpen))
            effect->transform().setPosition(transform().position());
    co_await eng::WaitSeconds{1.5f};
    // Gift is tested again here because the toy may have gone during the waits. The effect sits 7
    // units lower: a toy at y = 10 gets it at y = 3.
    if (!Partical.empty() && Gift)
        if (auto* effect = engine.instantiateTemplate(Partical))
            effect->transform().setPosition(Gift->transform().position() - glm::vec3(0, 7, 0));
    if (DownPart) eng::destroy(DownPart.get());
    if (MainEgg) {
        MainEgg->transform().setPosition({0, 0, 0});
        MainEgg->transform().setEulerAngles({-90, 160, 0});
    }
    transform().localPosition = {0, 0, 0};
    transform().localRotation = glm::quat(1, 0, 0, 0);
    // The zoom goes to the toy's child CP if there is one, else to the toy itself; in the second
    // case target still equals Gift, which is what the log line tests.
    eng::Ref<eng::GameObject> target = Gift;
    if (Gift)
        if (eng::Transform* cp = Gift->transform().find("CP")) target = &cp->gameObject();
    eng::log::info(target && target != Gift ? "CP Found" : "CP Not Found");
    // The zoom is started on the ScretchProgress component, so it runs as that component's
    // routine.
    if (ScretchProgress* progress = ScretchProgress::Instance.get())
        progress->startRoutine(progress->ZomeCamera(0, target));
}

}  // namespace qv
