#pragma once
// A hint that follows another one in a chain comes up after a pause and fades in, so that what
// the first hint pointed at (the toy) is seen between the two. During the pause the panel is
// clear and its contents, its closer among them, are switched off: the game takes input as
// usual, and no release can close a hint that is not there yet.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace eng {
class Graphic;
}

namespace qv {

class HintFadeIn : public eng::Component {
    ENG_COMPONENT(HintFadeIn, eng::Component)
public:
    float Delay = 1.2f;     // seconds before it shows
    float Duration = 0.4f;  // seconds of fading in

    void onEnable() override;
    void onDisable() override;

private:
    eng::Routine show();
    void setFade(float f);
    struct Shown {
        eng::Graphic* graphic;  // on the panel or below it; they live as long as the panel
        float alpha;
        bool raycastTarget;
    };
    std::vector<Shown> shown_;  // as authored
    std::vector<eng::Ref<eng::GameObject>> contents_;
};

}  // namespace qv
