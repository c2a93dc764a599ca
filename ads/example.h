#pragma once
// A sample caller of the ad orchestrator: two buttons ask for an ad, plain and timed, and the
// answer "QuorvelVideoAdFinished" logs whether an ad was played and loads build index 2.
#include <string>

#include "engine/core/engine.h"

namespace qv {

class example : public eng::Component {
    ENG_COMPONENT(example, eng::Component)
public:
    void onGUI() override;
    void QuorvelVideoAdFinished(bool played);
};

}  // namespace qv
