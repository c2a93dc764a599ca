/*
 * Runs a toy from appearing to being thrown, as coroutines started from the component's callbacks.
 * onEnable starts wake, which after a pause sets isTouchEnable; until then update ignores input.
 * update turns the mouse button into presses: each starts tap, and a long enough vertical drag
 * also starts fly. The sound paths share nextPlaySound, the time before which taps stay silent. A
 * looping toy borrows the music player's source, with TemClip holding the music's clip until
 * onDisable puts it back.
 */
#include "game/items.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/settings.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/render/screen.h"
#include "game/album.h"
#include "game/play_background_sound.h"
#include "game/rotate_egg.h"
#include "game/scratch_progress.h"
#include "game/tutorial_gate.h"

namespace qv {

ENG_REGISTER(Items) {
    b.field("ItemID", &Items::ItemID)
        .field("Clips", &Items::Clips)
        .field("AniName", &Items::AniName)
        .field("isTouchEnable", &Items::isTouchEnable)
        .field("isOpenCollectedItem", &Items::isOpenCollectedItem)
        .field("ThrowSound", &Items::ThrowSound)
        .field("ClickSound", &Items::ClickSound)
        .field("CurrentAnimation", &Items::CurrentAnimation)
        .field("nextPlaySound", &Items::nextPlaySound)
        .field("isFlipSound", &Items::isFlipSound)
        .field("PlaySoundLoop", &Items::PlaySoundLoop)
        .field("TemClip", &Items::TemClip)
        .field("isMouseDown", &Items::isMouseDown)
        .field("StarVector", &Items::StarVector)
        .field("LastMousePos", &Items::LastMousePos)
        .field("isPressed", &Items::isPressed)
        .field("isAniProgress", &Items::isAniProgress);
}

namespace {
float now() {
    return static_cast<float>(eng::Time::time());
}
}  // namespace

void Items::awake() {
    nextPlaySound = now() + toy::kWakeDelay;
}

void Items::onEnable() {
    // The answer is kept because it later decides whether the throw and the home button lead to
    // the album page.
    if (album::collect(ItemID)) isOpenCollectedItem = true;
    startRoutine(wake());
    setAnimating(false);
}

void Items::start() {
    Instance = this;
    startRoutine(hint());
}

void Items::onDisable() {
    // With TemClip null there is no music to give back, for instance when the toy is disabled
    // before wake has swapped the clip.
    if (!PlaySoundLoop || !TemClip) return;
    if (PlayBackgroundSound* music = PlayBackgroundSound::Instance.get()) {
        eng::AudioSource& s = music->source();
        s.clip = TemClip;
        s.play();
    }
}

eng::Routine Items::hint() {
    eng::log::info("Start T");
    co_await eng::WaitSeconds{toy::kHintDelay};
    ScretchProgress* progress = ScretchProgress::Instance.get();
    // b4 is set even when Tutorial4 is missing, so the hint is not tried again while it stays set.
    if (progress && !ScretchProgress::b4.get()) {
        if (progress->Tutorial4) progress->Tutorial4->setActive(true);
        ScretchProgress::b4 = true;
    }
}

eng::Routine Items::wake() {
    co_await eng::WaitSeconds{toy::kWakeDelay};
    isTouchEnable = true;
    if (!Clips.empty()) {
        if (PlaySoundLoop) {
            if (PlayBackgroundSound* music = PlayBackgroundSound::Instance.get()) {
                eng::AudioSource& s = music->source();
                TemClip = s.clip;
                s.clip = randomClip();
                s.play();
            } else {
                eng::log::warning("Items: toy " + std::to_string(ItemID) +
                                  " has a looping sound but no music player runs");
            }
        } else {
            std::shared_ptr<eng::AudioClip> clip = randomClip();
            if (clip) {
                source().playOneShot(clip);
                // Tap sounds wait for this clip to end: 2 s long and started at 10 s, it holds
                // them back until 12 s.
                nextPlaySound = now() + clip->length();
            }
        }
    }
    setAnimating(true);
}

void Items::update() {
    if (!isTouchEnable || TutorialGate::panelOpen()) return;
    const bool held = eng::Input::getMouseButton(0);
    if (held) {
        const glm::vec2 p = eng::Input::mousePosition();
        LastMousePos = {p.x, p.y, 0};
        if (!isPressed) {
            isPressed = true;
            // The bottom quarter of the screen holds the buttons: presses there never throw.
            if (p.y > static_cast<float>(eng::Screen::height() / 4) && !isMouseDown) {
                isMouseDown = true;
                StarVector = LastMousePos;
            }
            // Presses in the bottom quarter get here too, so they count as taps though they cannot
            // throw.
            startRoutine(tap());
        }
    } else if (isPressed) {
        isPressed = false;
        if (isMouseDown) {
            isMouseDown = false;
            // Only vertical travel counts, up or down: from y 600 a release at 721 throws and one
            // at 720 does not. The release branch reads no position, so LastMousePos is the last
            // one seen while held.
            if (std::abs(LastMousePos.y - StarVector.y) > toy::kThrowDistance && !thrown_) {
                thrown_ = true;
                setAnimating(false);
                startRoutine(fly());
            }
        }
    }
}

// Presses at 0, 0.3 and 0.5 s give two reactions, at about 0.4 and 0.9 s, since the second press
// finds isAniProgress set.
eng::Routine Items::tap() {
    if (isAniProgress) co_return;
    isAniProgress = true;
    co_await eng::WaitSeconds{toy::kTapDebounce};
    isAniProgress = false;
    if (RotateEgg::isRotation.get()) co_return;
    tapSound();
    nextAnimation();
}

// With a ClickSound, taps alternate between it and one of the toy's own clips; isFlipSound tells
// whose turn it is. A tap while ClickSound plays is silent and leaves the turn as it is. A looping
// toy plays nothing on its own turn, which just passes.
void Items::tapSound() {
    const bool ownSoundAllowed = !Clips.empty() && !PlaySoundLoop;
    if (ClickSound) {
        if (now() <= nextPlaySound) return;
        if (isFlipSound) {
            if (ownSoundAllowed) source().playOneShot(randomClip());
            isFlipSound = false;
        } else {
            source().playOneShot(ClickSound);
            nextPlaySound = now() + ClickSound->length();
            isFlipSound = true;
        }
    } else if (now() > nextPlaySound && ownSoundAllowed) {
        source().playOneShot(randomClip());
    }
}

void Items::nextAnimation() {
    if (auto* animation = gameObject().getComponentInChildren<eng::Animation>(true)) {
        if (AniName.empty()) {
            eng::log::warning("Items: toy " + std::to_string(ItemID) +
                              " has clip animations but no animation names");
        } else {
            // Counts up before playing, so with three names the taps play entries 1, 2, 0 and then
            // 1 again.
            ++CurrentAnimation;
            if (CurrentAnimation < static_cast<int>(AniName.size())) {
                animation->crossFade(AniName[static_cast<size_t>(CurrentAnimation)]);
            } else {
                animation->crossFade(AniName[0]);
                CurrentAnimation = 0;
            }
        }
    }
    if (auto* animator = gameObject().getComponentInChildren<eng::Animator>(true))
        animator->setTrigger(toy::kNextTrigger);
}

eng::Routine Items::fly() {
    if (ThrowSound) source().playOneShot(ThrowSound);
    glm::vec3 jump{0, 10, 30};
    // jump is a velocity whose y falls by 15 a second: it goes from 10 to -40 in about 3.3 s,
    // rising for the first 0.67 s.
    while (jump.y > -40) {
        const float dt = eng::Time::deltaTime();
        jump.y -= 15 * dt;
        jump.z += 5 * dt;
        transform().translate(jump * dt * 8.f, true);
        co_await eng::NextFrame{};
    }
    if (isOpenCollectedItem) {
        // LoadCircle reads this key to mark the toy's slot, so it is written before the page
        // loads.
        eng::Settings::setInt(album::kCurrentKey, ItemID);
        eng::Engine::current().scenes().loadScene(album::pageFor(ItemID));
    } else if (ScretchProgress* progress = ScretchProgress::Instance.get();
               progress && progress->Tutorial5) {
        progress->Tutorial5->setActive(true);
    }
}

void Items::setAnimating(bool on) {
    for (auto* animator : gameObject().getComponentsInChildren<eng::Animator>(true))
        animator->setEnabled(on);
    for (auto* animation : gameObject().getComponentsInChildren<eng::Animation>(true))
        animation->setEnabled(on);
}

eng::AudioSource& Items::source() {
    if (auto* s = getComponent<eng::AudioSource>()) return *s;
    auto* s = gameObject().addComponent<eng::AudioSource>();
    s->playOnAwake = false;
    return *s;
}

std::shared_ptr<eng::AudioClip> Items::randomClip() const {
    if (Clips.empty()) return nullptr;
    return Clips[static_cast<size_t>(eng::Random::range(0, static_cast<int>(Clips.size())))];
}

}  // namespace qv
