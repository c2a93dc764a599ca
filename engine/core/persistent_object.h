#pragma once
// Persistent objects made in the start-up scene: the first copy is kept across scene loads and
// a later copy (the start-up scene entered again) removes its own object.
#include "engine/core/component.h"

namespace eng {

// Call from awake. True when `self` is the one kept; false when its object is being removed
// because another component of the same type already exists.
bool keepFirstAcrossScenes(Component& self);

}  // namespace eng
