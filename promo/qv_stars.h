#pragma once
// The five-star picker of the rating prompt's feedback screen: a tap on a star lights it and
// those before it, stores the count in "qvstars" and, at five stars, offers the store page in
// place of OK.
#include <vector>

#include "engine/core/engine.h"
#include "engine/gui/canvas.h"

namespace qv {

class QVStars : public eng::Component {
    ENG_COMPONENT(QVStars, eng::Component)
public:
    std::vector<eng::Ref<eng::Image>> starImages;
    eng::Ref<eng::GameObject> buttonRate, buttonOK;

    // Star 0 to 4, left to right; another number is refused with a warning.
    void click(int star);
};

}  // namespace qv
