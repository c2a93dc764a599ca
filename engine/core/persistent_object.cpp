/*
 * Picks one survivor among components of a type: another copy not already being destroyed wins
 * over `self`, otherwise the object joins the persistent scene.
 */
#include "engine/core/persistent_object.h"

#include "engine/core/engine.h"

namespace eng {

bool keepFirstAcrossScenes(Component& self) {
    Engine& engine = Engine::current();
    for (Component* other : engine.findComponents(self.type(), true))
        if (other != &self && !other->gameObject().isDestroying()) {
            engine.destroy(&self.gameObject());
            return false;
        }
    engine.scenes().dontDestroyOnLoad(&self.gameObject());
    return true;
}

}  // namespace eng
