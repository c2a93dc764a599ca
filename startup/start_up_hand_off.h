#pragma once
// Stands in for the start-up driver until it is built: creates the global state object as the
// driver does, lets the start-up scene show its load for a moment, then goes on to the first
// game scene.
#include "engine/core/engine.h"

namespace qv {

class StartUpHandOff : public eng::Component {
    ENG_COMPONENT(StartUpHandOff, eng::Component)
public:
    float delaySeconds = 1.5f;  // real seconds before the first game scene loads
    int nextLevel = 1;          // its build index

    void start() override;

private:
    eng::Routine handOff();
};

}  // namespace qv
