/*
 * Plays prank clips and animations through components found on the same object, or added to it
 * when absent. The random player reacts to its own start and to touches ending. The button
 * companion waits for its message, then starts one coroutine per entry, so that entries with
 * different delays run side by side. The codecs at the end read and print the entries of the
 * companion's two lists.
 */
#include "prank/prank_sounds.h"

#include "engine/anim/animation.h"
#include "engine/core/random.h"
#include "engine/input/input.h"
#include "prank/prank_settings.h"

namespace QuorvelPrank {
namespace {

// A touch ended this frame, or (without touches) a mouse button was released.
bool touchEnded() {
    if (eng::Input::touchCount() > 0) {
        for (int i = 0; i < eng::Input::touchCount(); ++i)
            if (eng::Input::getTouch(i).phase == eng::TouchPhase::Ended) return true;
        // While fingers are down the mouse is not consulted, so a mouse release that accompanies a
        // touch cannot count as a second ending.
        return false;
    }
    return eng::Input::getMouseButtonUp(0) || eng::Input::getMouseButtonUp(1) ||
           eng::Input::getMouseButtonUp(2);
}

// Finds the object's audio source or adds one; an added source has `playOnAwake` off, so it sounds
// only when a clip is asked for.
eng::AudioSource* sourceOf(eng::GameObject& object) {
    auto* s = object.getComponent<eng::AudioSource>();
    if (!s) {
        s = object.addComponent<eng::AudioSource>();
        s->playOnAwake = false;
    }
    return s;
}

}  // namespace

ENG_REGISTER(PrankRandomSound) {
    b.field("mainSound", &PrankRandomSound::mainSound)
        .field("randomList", &PrankRandomSound::randomList);
}

eng::AudioSource* PrankRandomSound::source() {
    return sourceOf(gameObject());
}

void PrankRandomSound::start() {
    if (mainSound) source()->playOneShot(mainSound);
}

void PrankRandomSound::update() {
    if (randomList.empty() || !touchEnded()) return;
    // The list is known not to be empty here, so the range has at least one index. Clips may
    // repeat, and an empty slot makes that touch silent.
    const auto& clip =
        randomList[static_cast<size_t>(eng::Random::range(0, static_cast<int>(randomList.size())))];
    if (clip) source()->playOneShot(clip);
}

ENG_REGISTER(PrankAnimationSoundController) {
    b.field("audioController", &PrankAnimationSoundController::audioController)
        .field("animationController", &PrankAnimationSoundController::animationController)
        .message("ButtonActionStart", &PrankAnimationSoundController::ButtonActionStart);
}

void PrankAnimationSoundController::ButtonActionStart() {
    if (!isActiveAndEnabled()) return;
    // The sound setting is read once per press; a clip already waiting for its delay still plays
    // if the setting changes meanwhile.
    if (soundsActive())
        for (const PrankDelayedSound& s : audioController)
            if (s.audioClip) startRoutine(playLater(s.audioClip, s.playAfterSeconds));
    for (const PrankDelayedAnimation& a : animationController)
        if (a.animation) startRoutine(animateLater(a.animation, a.playAfterSeconds));
}

// The clip is taken by value, so the coroutine shares its ownership and keeps it alive through the
// wait. A delay of zero or less skips the wait altogether.
eng::Routine PrankAnimationSoundController::playLater(std::shared_ptr<eng::AudioClip> clip,
                                                      float seconds) {
    if (seconds > 0) co_await eng::WaitSeconds{seconds};
    sourceOf(gameObject())->playOneShot(clip);
}

eng::Routine PrankAnimationSoundController::animateLater(std::shared_ptr<eng::AnimationClip> clip,
                                                         float seconds) {
    if (seconds > 0) co_await eng::WaitSeconds{seconds};
    auto* animation = getComponent<eng::Animation>();
    if (!animation) animation = gameObject().addComponent<eng::Animation>();
    // The clip is registered under its name only if no state has that name, so repeated presses do
    // not add it again. Two different clips with one name would share the first one's state.
    if (!animation->state(clip->name)) animation->addClip(clip);
    // A fade time of 0 switches to the clip without blending.
    animation->crossFade(clip->name, 0);
}

}  // namespace QuorvelPrank

namespace eng {

// Members are read into a local entry and moved to `v` only when both succeed, so a failed read
// leaves the caller's value as it was.
bool FieldCodec<QuorvelPrank::PrankDelayedSound>::read(QuorvelPrank::PrankDelayedSound& v,
                                                       const FieldReader& r, std::string& error) {
    QuorvelPrank::PrankDelayedSound out;
    if (!codec::readMember(r, "audioClip", out.audioClip, error)) return false;
    if (!codec::readMember(r, "playAfterSeconds", out.playAfterSeconds, error)) return false;
    v = std::move(out);
    return true;
}

// Prints the same member names that read() looks up; a renamed member must change in both.
std::string FieldCodec<QuorvelPrank::PrankDelayedSound>::print(
    const QuorvelPrank::PrankDelayedSound& v) {
    return "{audioClip: " + FieldCodec<std::shared_ptr<AudioClip>>::print(v.audioClip) +
           ", playAfterSeconds: " + FieldCodec<float>::print(v.playAfterSeconds) + "}";
}

// Follows the same rule as the sound entry: `v` changes only after both members have been read.
bool FieldCodec<QuorvelPrank::PrankDelayedAnimation>::read(QuorvelPrank::PrankDelayedAnimation& v,
                                                           const FieldReader& r,
                                                           std::string& error) {
    QuorvelPrank::PrankDelayedAnimation out;
    if (!codec::readMember(r, "animation", out.animation, error)) return false;
    if (!codec::readMember(r, "playAfterSeconds", out.playAfterSeconds, error)) return false;
    v = std::move(out);
    return true;
}

std::string FieldCodec<QuorvelPrank::PrankDelayedAnimation>::print(
    const QuorvelPrank::PrankDelayedAnimation& v) {
    return "{animation: " + FieldCodec<std::shared_ptr<AnimationClip>>::print(v.animation) +
           ", playAfterSeconds: " + FieldCodec<float>::print(v.playAfterSeconds) + "}";
}

}  // namespace eng
