/*
 * Keeps an object's looping sound in step with its animation state. start() finds the animator,
 * makes sure there is an audio source and hashes the state names; update() then compares the base
 * layer's current hash with those and switches the clip, so it depends on start() having run. The
 * codec at the end reads and prints the entries without their hash.
 */
#include "game/play_sound_with_animation.h"

#include "engine/audio/audio_source.h"
#include "game/items.h"

namespace qv {

ENG_REGISTER(PlaySoundWithAnimation) {
    b.field("AnimationSound", &PlaySoundWithAnimation::AnimationSound)
        .field("Am", &PlaySoundWithAnimation::Am);
}

void PlaySoundWithAnimation::start() {
    eng::Animator* animator = getComponent<eng::Animator>();
    if (!animator) animator = gameObject().getComponentInChildren<eng::Animator>(true);
    Am = animator;
    if (!getComponent<eng::AudioSource>())
        gameObject().addComponent<eng::AudioSource>()->playOnAwake = false;
    for (clsAnimationSound& entry : AnimationSound)
        entry.stringHash = eng::Animator::stringToHash("Base." + entry.AnimationName);
}

void PlaySoundWithAnimation::update() {
    // A toy stays silent until it wakes up.
    if (const Items* toy = getComponent<Items>(); toy && !toy->isTouchEnable) return;
    eng::Animator* animator = Am.get();
    auto* source = getComponent<eng::AudioSource>();
    if (!animator || !source) return;
    const int state = animator->getCurrentAnimatorStateInfo(0).nameHash;
    for (const clsAnimationSound& entry : AnimationSound) {
        if (entry.stringHash != state) continue;
        // Clips are compared by name, so a loop already playing is not restarted on the next
        // frame. An entry without a clip counts as an empty name.
        const std::string playing = source->clip ? source->clip->name() : std::string();
        const std::string wanted = entry.Clip ? entry.Clip->name() : std::string();
        if (playing != wanted) {
            source->clip = entry.Clip;
            source->loop = true;
            source->play();
        }
        return;
    }
    // No entry matched. Dropping the clip empties the playing name, so returning to a listed state
    // starts its sound again.
    source->stop();
    source->clip = nullptr;
}

}  // namespace qv

namespace eng {

bool FieldCodec<qv::clsAnimationSound>::read(qv::clsAnimationSound& v, const FieldReader& r,
                                             std::string& error) {
    qv::clsAnimationSound out;
    if (!codec::readMember(r, "AnimationName", out.AnimationName, error)) return false;
    if (!codec::readMember(r, "Clip", out.Clip, error)) return false;
    // A failed read returns before this, leaving v as it was.
    v = std::move(out);
    return true;
}

std::string FieldCodec<qv::clsAnimationSound>::print(const qv::clsAnimationSound& v) {
    return "{AnimationName: " + FieldCodec<std::string>::print(v.AnimationName) +
           ", Clip: " + FieldCodec<std::shared_ptr<AudioClip>>::print(v.Clip) + "}";
}

}  // namespace eng
