#pragma once
// While a full-screen ad is up no canvas of the game may take a touch: every enabled interface
// ray caster is switched off and remembered, and later switched back on.
#include <vector>

#include "engine/core/component.h"

namespace qv {

// Switches off every enabled ray caster and keeps it in `blocked` (cleared first).
void blockRaycasters(std::vector<eng::Ref<eng::Component>>& blocked);
// Switches back on those of `blocked` that still exist, and forgets them.
void resumeRaycasters(std::vector<eng::Ref<eng::Component>>& blocked);

}  // namespace qv
