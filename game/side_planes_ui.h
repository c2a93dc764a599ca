#pragma once
// Side panels for wide screens: its first two children show on the listed scenes while the
// screen is at least as wide as it is high. One instance lives for the whole run.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace qv {

class SidePlanesUI : public eng::Component {
    ENG_COMPONENT(SidePlanesUI, eng::Component)
public:
    std::vector<int> ActivatesOnLevel;  // build indices
    bool DoNotDestroy = true;
    bool ActivatePlanes = false;
    bool OnDebug = false;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

private:
    void evaluate(int buildIndex);
    eng::SubscriptionId subscription_ = 0;
    bool removing_ = false;
};

}  // namespace qv
