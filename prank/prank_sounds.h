#pragma once
// Sounds of prank items and menu buttons: a random sound player that plays its main clip once
// and one clip of its list at every touch that ends, and the delayed sound and animation
// companion that a button starts with "ButtonActionStart". Sounds play only while
// "SoundsActive" is 1; animations play regardless.
#include <memory>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace QuorvelPrank {

class PrankRandomSound : public eng::Component {
    ENG_COMPONENT(PrankRandomSound, eng::Component)
public:
    std::shared_ptr<eng::AudioClip> mainSound;
    std::vector<std::shared_ptr<eng::AudioClip>> randomList;

    void start() override;
    void update() override;

private:
    eng::AudioSource* source();
};

struct PrankDelayedSound {
    std::shared_ptr<eng::AudioClip> audioClip;
    float playAfterSeconds = 0;
};

struct PrankDelayedAnimation {
    std::shared_ptr<eng::AnimationClip> animation;
    float playAfterSeconds = 0;
};

class PrankAnimationSoundController : public eng::Component {
    ENG_COMPONENT(PrankAnimationSoundController, eng::Component)
public:
    std::vector<PrankDelayedSound> audioController;
    std::vector<PrankDelayedAnimation> animationController;

    void ButtonActionStart();

private:
    eng::Routine playLater(std::shared_ptr<eng::AudioClip> clip, float seconds);
    eng::Routine animateLater(std::shared_ptr<eng::AnimationClip> clip, float seconds);
};

}  // namespace QuorvelPrank

namespace eng {
// Written {"audioClip": "generated/prank/click.ogg", "playAfterSeconds": 0.1}.
template <>
struct FieldCodec<QuorvelPrank::PrankDelayedSound> {
    static bool read(QuorvelPrank::PrankDelayedSound& v, const FieldReader& r, std::string& error);
    static std::string print(const QuorvelPrank::PrankDelayedSound& v);
};
// Written {"animation": "generated/prank/button_bounce.json", "playAfterSeconds": 0}.
template <>
struct FieldCodec<QuorvelPrank::PrankDelayedAnimation> {
    static bool read(QuorvelPrank::PrankDelayedAnimation& v, const FieldReader& r,
                     std::string& error);
    static std::string print(const QuorvelPrank::PrankDelayedAnimation& v);
};
}  // namespace eng
