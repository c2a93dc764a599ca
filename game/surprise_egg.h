#pragma once
// The inner capsule: a pinch or a long tap pops it open, a toy from the chosen egg's toy list
// comes out, and the camera zooms onto it.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/game_object.h"

namespace qv {

class SuppriceEgg : public eng::Component {
    ENG_COMPONENT(SuppriceEgg, eng::Component)
public:
    static inline eng::Ref<SuppriceEgg> Instance;

    eng::Ref<eng::GameObject> SP;  // spawn point of the toy
    std::string Partical;          // effect template spawned below the toy
    std::string ParticalOpen;      // effect template spawned as the capsule opens
    eng::Ref<eng::GameObject> DownPart;
    std::shared_ptr<eng::AudioClip> Clip;
    eng::Ref<eng::GameObject> MainEgg;
    bool isFinishAnimation = false;
    eng::Ref<eng::GameObject> Gift;

    // Opens the capsule, unless a hint is open, it is open already or shake mode is on.
    // True when it opened.
    bool open();

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onMouseDown() override;

private:
    eng::Routine toy();
    eng::Routine reveal();
    bool shakeModeOn() const;
};

}  // namespace qv
