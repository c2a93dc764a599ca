#pragma once
// Small parts of prank items: one vibration when the item starts, and removal of the item when
// one of its keys (the back key, usually) is released.
#include <vector>

#include "engine/core/game_object.h"
#include "engine/input/input.h"

namespace QuorvelPrank {

class PrankVibrate : public eng::Component {
    ENG_COMPONENT(PrankVibrate, eng::Component)
public:
    void start() override;
};

class PrankDestroyOnReturn : public eng::Component {
    ENG_COMPONENT(PrankDestroyOnReturn, eng::Component)
public:
    std::vector<eng::KeyCode> keyCodesForDestroy;

    void update() override;
};

}  // namespace QuorvelPrank
