#pragma once
// The chocolate egg's shell bursting (six taps, or a hard knock in shake mode). The explosion
// component takes the egg's pose, so that its fragments are the egg's own shell where the egg is,
// and breaks from the given point; the egg's shell is hidden, the capsule inside stays.
#include <glm/glm.hpp>

#include "engine/anim/mesh_fragmenter.h"
#include "engine/core/game_object.h"

namespace qv {

void burstShell(eng::MeshFragmenter& burst, eng::GameObject& egg, const glm::vec3& from,
                const eng::GameObject* capsule);

}  // namespace qv
