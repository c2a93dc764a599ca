#pragma once
// The celebration once the toys 1 to 25 are all in the album: its effects come on one after
// another, each with the celebration sound.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace qv {

class AllCollected : public eng::Component {
    ENG_COMPONENT(AllCollected, eng::Component)
public:
    std::shared_ptr<eng::AudioClip> Sound;
    std::vector<eng::Ref<eng::GameObject>> Effects;  // inactive at first

    void start() override;

private:
    eng::Routine celebrate();
};

}  // namespace qv
