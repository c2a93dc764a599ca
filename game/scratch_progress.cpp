/*
 * Leads the egg through its opening. update() combines the cleared fractions of the two foil
 * halves and calls SkinOff() once enough is gone; a second later isReadyToSplit is set. Split()
 * retires the egg's physics and shaking, hands the shaking over to the capsule and starts the
 * timed follow-ups, and ZomeCamera() closes in on a target. The steps open their hints behind the
 * flags b1, b2 and b3, so a hint already shown does not open again, and cheer through cheer(),
 * which waits for open hints to close.
 */
#include "game/scratch_progress.h"

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/anim/animator.h"
#include "engine/anim/floating_text.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/input/gestures.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/device.h"
#include "game/scratch_it.h"
#include "game/shake_button.h"
#include "game/shake_egg.h"
#include "game/slice_in_the_middle.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(ScretchProgress) {
    b.field("sT1", &ScretchProgress::sT1)
        .field("sT2", &ScretchProgress::sT2)
        .field("partical", &ScretchProgress::partical)
        .field("egg", &ScretchProgress::egg)
        .field("SuppriceEgg", &ScretchProgress::SuppriceEgg)
        .field("innerP1", &ScretchProgress::innerP1)
        .field("innerP2", &ScretchProgress::innerP2)
        .field("isStopUpdateing", &ScretchProgress::isStopUpdateing)
        .field("Tutorial1", &ScretchProgress::Tutorial1)
        .field("Tutorial2", &ScretchProgress::Tutorial2)
        .field("Tutorial3", &ScretchProgress::Tutorial3)
        .field("Tutorial4", &ScretchProgress::Tutorial4)
        .field("Tutorial5", &ScretchProgress::Tutorial5)
        .field("CameraZoomValue", &ScretchProgress::CameraZoomValue)
        .field("MainCamera", &ScretchProgress::MainCamera)
        .field("smoothness", &ScretchProgress::smoothness)
        .field("ObjectPulseButtonL", &ScretchProgress::ObjectPulseButtonL)
        .field("ObjectPulseButtonR", &ScretchProgress::ObjectPulseButtonR)
        .field("ParticalWhentheChoclate", &ScretchProgress::ParticalWhentheChoclate)
        .field("isReadyToSplit", &ScretchProgress::isReadyToSplit)
        .field("Stage1", &ScretchProgress::Stage1)
        .field("Stage2", &ScretchProgress::Stage2)
        .field("Stage3", &ScretchProgress::Stage3)
        .field("ClipStep1", &ScretchProgress::ClipStep1)
        .field("ClipStep2", &ScretchProgress::ClipStep2)
        .field("SB", &ScretchProgress::SB)
        .field("isPlus", &ScretchProgress::isPlus)
        .message("SkinOff", &ScretchProgress::SkinOff)
        .message("Split", &ScretchProgress::Split);
}

namespace {
void setActive(const eng::Ref<eng::GameObject>& object, bool on) {
    if (object) object->setActive(on);
}
}  // namespace

void ScretchProgress::onEnable() {
    if (!b1) {
        setActive(Tutorial1, true);
        b1 = true;
    }
    eng::Gestures::onDragStart(*this,
                               [](const eng::GestureEvent&) { eng::log::info("Drag Started"); });
    eng::Gestures::onDragEnd(*this, [](const eng::GestureEvent& e) {
        eng::log::info("Drag Ended " + std::to_string(e.position.y - e.startPosition.y));
    });
}

void ScretchProgress::onDisable() {
    eng::Gestures::unsubscribeAll(*this);
}

void ScretchProgress::start() {
    // RotateEgg::OnPress() reaches the pulsing buttons through Instance.
    Instance = this;
    UB = getComponent<eng::ProgressBar>();
}

void ScretchProgress::update() {
    if (isStopUpdateing) return;
    // A missing half counts as uncleared, so the other one cannot hide the gap.
    const float first = sT1 ? sT1->scratchCompleted : 0.f;
    const float second = sT2 ? sT2->scratchCompleted : 0.f;
    const float x = scratch::combinedProgress(first, second);
    if (UB) UB->setValue(x);
    // isPlus lets the pulse be switched on a single time. Without it the next frame would undo
    // RotateEgg::OnPress(), which switches the pulse off.
    if (x > scratch::kPulseAbove && !isPlus) {
        setPulse(true);
        isPlus = true;
    }
    // 1.0 itself counts: one half fully cleared and the other at 60 % is enough.
    if (x >= scratch::kFoilOffAt) SkinOff();
}

void ScretchProgress::setPulse(bool on) {
    for (auto* button : {ObjectPulseButtonL.get(), ObjectPulseButtonR.get()})
        if (button)
            if (auto* animator = button->getComponent<eng::Animator>()) animator->setBool("P2", on);
}

void ScretchProgress::SkinOff() {
    // Must be set here: the halves are about to go, and update() would otherwise go on calculating
    // with them and could call SkinOff() again.
    isStopUpdateing = true;
    for (auto* half : {sT1.get(), sT2.get()})
        if (half) eng::destroy(&half->gameObject());
    setActive(partical, false);
    startRoutine(readyToSplitAfterASecond());
    if (egg) {
        // The old collider is removed at once rather than with destroy(), so the egg does not
        // carry two when the sphere is added.
        if (auto* collider = egg->getComponent<eng::Collider>())
            eng::Engine::current().destroyImmediate(collider);
        egg->addComponent<eng::SphereCollider>()->radius = 17.58f;
    }
    if (!b2) {
        setActive(Tutorial2, true);
        b2 = true;
    }
    setActive(ParticalWhentheChoclate, true);
    cheer(PraiseStage::FoilOff, Stage1);
    playOnce(ClipStep1);
}

eng::Routine ScretchProgress::readyToSplitAfterASecond() {
    co_await eng::WaitSeconds{1};
    isReadyToSplit = true;
}

// Opens the egg. With isExplode the split animation and the turn towards the view are left out;
// the rest is the same. The shake buttons are redirected first, before the early returns, so they
// point at the capsule's shaker, or at nothing if there is no capsule, even when the egg is gone.
void ScretchProgress::Split(bool isExplode) {
    eng::GameObject* capsule = SuppriceEgg.get();
    ShakEgg* capsuleShaker = capsule ? capsule->getComponent<ShakEgg>() : nullptr;
    eng::Transform* root = &transform();
    while (root->parent()) root = root->parent();
    for (ShakeButton* button : root->gameObject().getComponentsInChildren<ShakeButton>(true))
        button->ShakeEgg = capsuleShaker;

    if (!egg) return;
    // Opened by any path (cut, taps or a knock): the egg's taps and swipes stop.
    if (auto* slice = egg->getComponent<SliceInTheMiddle>()) slice->isExplode = true;
    if (auto* body = egg->getComponent<eng::Rigidbody>())
        eng::Engine::current().destroyImmediate(body);
    if (auto* collider = egg->getComponent<eng::Collider>()) collider->setEnabled(false);
    ShakEgg* eggShaker = egg->getComponent<ShakEgg>();
    // The shaker also marks an egg that is still whole. It is destroyed below, so once it has gone
    // a later call ends here and does not repeat the sound, the hint or the cheer.
    if (!eggShaker) return;

    // Read before the shaker is destroyed, since the capsule takes the state over: if the egg was
    // being shaken, the capsule goes on shaking and its body is left to the physics; if not, the
    // body is kinematic and stays put.
    const bool shaking = eggShaker->isShake;
    eng::destroy(eggShaker);
    if (capsule) {
        capsule->setActive(true);
        if (capsuleShaker) {
            capsuleShaker->isShake = shaking;
            capsuleShaker->defaultPosition = {0, 0, 0};
        }
        if (auto* body = capsule->getComponent<eng::Rigidbody>()) body->isKinematic = !shaking;
    }
    if (!isExplode) {
        if (auto* animator = egg->getComponentInChildren<eng::Animator>())
            animator->setTrigger("isSplite");
        startRoutine(turnCutAcrossTheView());
    }
    startRoutine(removeInnerPictures());
    startRoutine(secondHint());
    playOnce(ClipStep2);
    if (SB) SB->OnClick();
}

// The cut halves part along the egg's own x axis. After the rotate buttons turned the egg, that
// axis may point at the camera, and the front half then hides the capsule: the egg turns about
// its long axis, the shorter way (at most a quarter turn), until the halves part across the view.
eng::Routine ScretchProgress::turnCutAcrossTheView() {
    constexpr float kTurnSeconds = 0.3f;
    eng::Camera* camera = MainCamera ? MainCamera.get() : eng::Camera::main();
    if (!egg || !camera) co_return;
    const glm::quat from = egg->transform().rotation();
    const glm::vec3 along = from * glm::vec3(0, 0, 1);
    glm::vec3 view = egg->transform().position() - camera->transform().position();
    // A turn about the long axis cannot change the part of the view that lies along it, so that
    // part is removed and the angle is worked out in the plane across the axis.
    view -= glm::dot(view, along) * along;
    if (glm::length(view) < 1e-4f) co_return;  // seen end on: the halves part across the view
    // x turned by a about the long axis is x cos a + y sin a; it lies across the view when
    // tan a = -(x . view) / (y . view).
    const float x = glm::dot(from * glm::vec3(1, 0, 0), view);
    const float y = glm::dot(from * glm::vec3(0, 1, 0), view);
    // Half a turn puts the x axis back on the same line, so an angle beyond a quarter turn can be
    // moved by 180 degrees. With x = 1 and y = -1, atan2 gives -135 degrees, which becomes 45, and
    // cos 45 - sin 45 = 0 confirms that the axis lies across the view.
    float a = std::atan2(-x, y);
    constexpr float kHalfPi = glm::pi<float>() / 2;
    if (a > kHalfPi) a -= 2 * kHalfPi;
    if (a < -kHalfPi) a += 2 * kHalfPi;
    const glm::quat to = glm::angleAxis(a, along) * from;
    // The egg is tested again on each pass because it may be destroyed while the routine waits for
    // a frame.
    for (float t = 0; t < kTurnSeconds && egg; t += eng::Time::deltaTime()) {
        egg->transform().setRotation(glm::slerp(from, to, t / kTurnSeconds));
        co_await eng::NextFrame{};
    }
    // The last pass stops short of the full 0.3 s, so the exact end rotation is set here.
    if (egg) egg->transform().setRotation(to);
}

eng::Routine ScretchProgress::removeInnerPictures() {
    co_await eng::WaitSeconds{5};
    // The pictures are looked up after the wait, so one that has gone in the meantime is skipped.
    for (auto* picture : {innerP1.get(), innerP2.get()})
        if (picture) eng::destroy(picture);
}

eng::Routine ScretchProgress::secondHint() {
    co_await eng::WaitSeconds{0.9f};
    // The hint is opened before the cheer is started, so that the cheer finds the panel open and
    // waits for it.
    if (!b3) {
        setActive(Tutorial3, true);
        b3 = true;
    }
    cheer(PraiseStage::Split, Stage2);
}

// The first argument is unnamed and has no effect; the zoom is governed by CameraZoomValue and
// smoothness.
eng::Routine ScretchProgress::ZomeCamera(float, eng::Ref<eng::GameObject> target) {
    cheer(PraiseStage::Toy, Stage3);
    co_await eng::NextFrame{};
    if (!MainCamera) co_return;
    float c = MainCamera->fieldOfView;
    for (;;) {
        if (!MainCamera) co_return;
        if (target) MainCamera->transform().lookAt(target->transform().position());
        const float dt = eng::Time::deltaTime();
        // The aim is one degree below CameraZoomValue. An approach by fractions would close in on
        // CameraZoomValue itself without reaching it, but it passes it on the way to the lower
        // aim, and that ends the loop. From 60 towards 30, with dt = 0.02 and smoothness = 5, the
        // first step is (29 - 60) x 0.1 = -3.1, giving 56.9. The cap of 1 keeps a long frame from
        // overshooting the aim. smoothness must be above 0, or a wider view would not narrow.
        c += (CameraZoomValue - 1 - c) * std::min(1.f, dt * smoothness);
        const bool last = c <= CameraZoomValue;
        MainCamera->fieldOfView = c;
        co_await eng::WaitSeconds{dt};
        if (last) break;
    }
}

void ScretchProgress::cheer(PraiseStage stage, const std::vector<std::string>& messages) {
    // The scene's words are the English ones; another language with words of its own takes
    // those.
    const eng::TextRow<PraiseWord>* words = praiseWords().forDevice();
    // No row for the device's language leads to the scene's messages too.
    if (words && words->language != eng::SystemLanguage::English) {
        // The word is copied into a string that the routine owns, because the routine goes on
        // after this function has returned.
        startRoutine(cheerOnceNoHintIsOpen(
            std::string(praiseWord(*words, stage, eng::Random::range(0, kPraiseWordsPerStage)))));
        return;
    }
    // An empty list means no cheer, and the index below needs at least one message.
    if (messages.empty()) return;
    startRoutine(
        cheerOnceNoHintIsOpen(messages[eng::Random::range(0, static_cast<int>(messages.size()))]));
}

// The cheer is drawn over everything, so it would sit on a hint's dimmed panel: it waits until
// the hint that the same step opened (its closer starts a frame later) has been closed.
eng::Routine ScretchProgress::cheerOnceNoHintIsOpen(std::string message) {
    co_await eng::NextFrame{};
    co_await eng::WaitUntil{[] { return !TutorialGate::panelOpen(); }};
    eng::FloatingText::spawn(message);
}

void ScretchProgress::playOnce(const std::shared_ptr<eng::AudioClip>& clip) {
    if (!clip) return;
    // Played as a one-shot, so the source's own clip is not replaced.
    if (auto* source = getComponent<eng::AudioSource>())
        source->playOneShot(clip);
    else
        eng::log::warning("ScretchProgress: no AudioSource on '" + gameObject().name() +
                          "' to play " + clip->name());
}

}  // namespace qv
