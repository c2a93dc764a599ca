#pragma once
// Sounds bound to animator states: while the base layer is in a listed state, its clip loops
// on the object's audio source; in any other state the source is silent.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace qv {

struct clsAnimationSound {
    std::string AnimationName;  // state of the base layer
    std::shared_ptr<eng::AudioClip> Clip;
    int stringHash = 0;  // hash of "Base." + AnimationName, computed at start
};

class PlaySoundWithAnimation : public eng::Component {
    ENG_COMPONENT(PlaySoundWithAnimation, eng::Component)
public:
    std::vector<clsAnimationSound> AnimationSound;
    eng::Ref<eng::Animator> Am;

    void start() override;
    void update() override;
};

}  // namespace qv

namespace eng {
// An entry is written {"AnimationName": "Dance", "Clip": "generated/sounds/toys/toy_07_2.ogg"}.
template <>
struct FieldCodec<qv::clsAnimationSound> {
    static bool read(qv::clsAnimationSound& v, const FieldReader& r, std::string& error);
    static std::string print(const qv::clsAnimationSound& v);
};
}  // namespace eng
