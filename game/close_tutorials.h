#pragma once
// The closer on a child of each tutorial hint panel: the release of a touch that began after the
// panel opened closes it and may open the next hint of a chain. A finger that was already down
// (rubbing the foil off, or closing the previous hint of a chain) does not close it on lifting.
// While a panel is open gameplay input is ignored (TutorialGate::panelOpen()).
#include <vector>

#include "engine/core/game_object.h"

namespace qv {

class CloseToturials : public eng::Component {
    ENG_COMPONENT(CloseToturials, eng::Component)
public:
    eng::Ref<eng::GameObject> OpenNextObject;  // the next hint of a chain
    std::vector<eng::Ref<eng::GameObject>> Objs;
    bool isLoadMain = false;
    static inline eng::Ref<CloseToturials> instance;

    void onEnable() override;
    void start() override;
    void update() override;

private:
    bool touchBegan_ = false;  // a touch began since the panel opened
};

}  // namespace qv
