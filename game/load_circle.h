#pragma once
// One album slot: shows the toy's picture once it is collected and plays its sound when
// tapped; the slot of the toy that was new most recently wears the page's blink marker.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"

namespace qv {

class LoadCircle : public eng::Component {
    ENG_COMPONENT(LoadCircle, eng::Component)
public:
    int ItemID = 0;
    eng::Ref<eng::GameObject> Blink;
    std::shared_ptr<eng::AudioClip> newItem;
    eng::Ref<eng::AudioSource> Ac;
    std::shared_ptr<eng::AudioClip> clip;
    bool isComplete = false;

    void OnClick();
    void start() override;

private:
    eng::Routine load();
    void placeBlink();
};

}  // namespace qv
