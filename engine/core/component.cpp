/*
 * Keeps a component's enabled state in step with its lifecycle calls, and forwards routines,
 * messages and object lookups to the engine or the owning GameObject. The forwards to the object
 * need the component to be attached.
 */
#include "engine/core/component.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"

namespace eng {

const TypeInfo& Component::staticType() {
    static const TypeInfo& info = TypeRegistry::declare<Component>("Component");
    return info;
}

const TypeInfo& Component::type() const {
    return staticType();
}

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

const std::string& Component::name() const {
    return gameObject_->name();
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroying_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    // On an inactive or unattached object the flag is stored but no lifecycle call is made.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroying_) return;
    if (on) {
        if (!awoken_) {
            // Set before the call, so that awake toggling the component does not run awake again.
            awoken_ = true;
            awake();
        }
        // awake may have disabled the component, or a nested call may already have delivered
        // onEnable, so both are tested again.
        if (enabled_ && !enableCalled_) {
            enableCalled_ = true;
            onEnable();
            Engine::current().componentEnabled(*this);
        }
    } else if (enableCalled_) {
        // onDisable answers an onEnable that was delivered; clearing the flag first prevents a
        // second one from a nested call.
        enableCalled_ = false;
        onDisable();
    }
}

RoutineHandle Component::startRoutine(Routine routine) {
    return Engine::current().startRoutine(*this, std::move(routine));
}

void Component::stopRoutine(RoutineHandle handle) {
    Engine::current().stopRoutine(handle);
}

void Component::stopAllRoutines() {
    Engine::current().stopRoutines(*this);
}

void Component::sendMessage(std::string_view message, const Value& arg) const {
    gameObject_->sendMessage(message, arg);
}

}  // namespace eng
