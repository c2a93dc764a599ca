/*
 * Replaces an egg's visible shell with exploding fragments in the same pose, leaving the capsule's
 * renderers on.
 */
#include "game/shell_burst.h"

#include "engine/render/renderers.h"

namespace qv {

namespace {
bool within(const eng::Transform& t, const eng::GameObject* ancestor) {
    // The walk starts at the transform itself, so a renderer on the capsule object counts as
    // inside.
    for (const eng::Transform* at = &t; at; at = at->parent())
        if (&at->gameObject() == ancestor) return true;
    return false;
}
}  // namespace

void burstShell(eng::MeshFragmenter& burst, eng::GameObject& egg, const glm::vec3& from,
                const eng::GameObject* capsule) {
    burst.transform().setPosition(egg.transform().position());
    burst.transform().setRotation(egg.transform().rotation());
    burst.explode(from);
    // Without a capsule, every mesh renderer found is switched off.
    for (eng::MeshRenderer* shell : egg.getComponentsInChildren<eng::MeshRenderer>())
        if (!capsule || !within(shell->transform(), capsule)) shell->setEnabled(false);
}

}  // namespace qv
