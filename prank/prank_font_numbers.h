#pragma once
// A number shown with digit pictures: each child object is one digit place, left to right, and
// shows a digit by the material of its renderer. The number is clamped to [0, maxNumber];
// without leading zeros the visible digits are centred.
#include <climits>
#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"

namespace QuorvelPrank {

class PrankFontNumbers : public eng::Component {
    ENG_COMPONENT(PrankFontNumbers, eng::Component)
public:
    int number = 0;
    std::shared_ptr<eng::Material> digit_0, digit_1, digit_2, digit_3, digit_4, digit_5, digit_6,
        digit_7, digit_8, digit_9;
    eng::Ref<PrankFontNumbers> cloneFontNumbers;  // takes the ten digit materials from there
    int maxNumber = 0;                            // computed from the places when <= 0
    bool showLeftZeros = true;
    std::vector<eng::Ref<eng::GameObject>> childTransforms;

    // The picture of digit d (0..9).
    const std::shared_ptr<eng::Material>& digit(int d) const;
    // The first place shown after a hidden one; 0 when none is.
    int leadingGap() const;

    void start() override;
    void update() override;
    void lateUpdate() override;

private:
    void write(int value);
    int written_ = INT_MIN;
    int laidOutGap_ = -1;
};

}  // namespace QuorvelPrank
