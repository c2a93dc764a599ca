#pragma once
// The turn hint of the play scene: a child who rubs the side in view clean keeps rubbing and
// the bar stands still, because the rest of the foil is round the back. After `stallSeconds` of
// rubbing without the bar moving, the rotate buttons pulse and a hand shows the turn; when no
// rotate button is pressed within `turnAfterSeconds`, the egg turns itself a quarter.
#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace qv {

class TurnHint : public eng::Component {
    ENG_COMPONENT(TurnHint, eng::Component)
public:
    float stallSeconds = 3;
    float turnAfterSeconds = 4;
    float quarterTurnSeconds = 1.5f;
    float barStep = 0.01f;  // the bar has moved once it gained this much
    eng::Ref<eng::GameObject> Egg;
    eng::Ref<eng::GameObject> Hand;  // the picture of a hand turning the egg, shown while hinting

    bool hinting() const { return hinting_; }
    bool turning() const { return turning_; }
    int turnsTaken() const { return turns_; }

    void start() override;
    void update() override;

private:
    void showHint(bool on);
    eng::Routine turnAQuarter();

    float lastBar_ = 0;
    float stalled_ = 0;
    float hinted_ = 0;
    bool hinting_ = false;
    bool turning_ = false;
    int turns_ = 0;
};

}  // namespace qv
