#pragma once
// The tutorial-panel test: gameplay input is ignored while a tutorial hint is open. The closer
// component of the hint panels (CloseToturials) registers itself here when it starts, as its
// static `instance`; a panel is open while that closer exists and its parent (the panel) is
// active.
#include "engine/core/component.h"
#include "engine/core/engine.h"

namespace qv {

struct TutorialGate {
    // The closer that started last.
    static inline eng::Ref<eng::Component> closer;

    static bool panelOpen();
    // A closer exists in the scene, open or not.
    static bool closerExists() { return static_cast<bool>(closer); }
};

}  // namespace qv
