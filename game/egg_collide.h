#pragma once
// A wall of the shake box: a knock on it sounds and buzzes; a hard one bursts the egg once it
// is ready to split.
#include <memory>
#include <vector>

#include "engine/anim/mesh_fragmenter.h"
#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace qv {

namespace knock {
constexpr float kSoundAbove = 120;  // relative speed of a knock that sounds and buzzes
constexpr float kBurstAbove = 350;  // relative speed that bursts a ready egg
}  // namespace knock

class EggCollide : public eng::Component {
    ENG_COMPONENT(EggCollide, eng::Component)
public:
    std::vector<std::shared_ptr<eng::AudioClip>> Ac;
    eng::Ref<eng::MeshFragmenter> shellBurst;

    void onCollisionEnter(const eng::Collision& collision) override;
};

}  // namespace qv
