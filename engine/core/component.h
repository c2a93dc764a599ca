#pragma once
// Components: classes with public fields and overridable lifecycle calls, attached to a scene
// object. Calls arrive in this order: awake (on creation, once the object is first active),
// onEnable, start (once, before the first update), fixedUpdate, collision and tap calls,
// update, lateUpdate, onGUI, onDisable, onDestroy; plus onApplicationPause and
// onApplicationQuit. The engine's frame order lives in engine.cpp.
#include <string>
#include <string_view>

#include "engine/core/reflection.h"
#include "engine/core/routine.h"

namespace eng {

class GameObject;
class Transform;
struct Collision;
struct RoutineState;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    virtual const TypeInfo& type() const;
    static const TypeInfo& staticType();

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    virtual void fixedUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onGUI() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    virtual void onApplicationPause(bool paused) { (void)paused; }
    virtual void onApplicationQuit() {}
    virtual void onCollisionEnter(const Collision& collision) { (void)collision; }
    virtual void onCollisionStay(const Collision& collision) { (void)collision; }
    virtual void onCollisionExit(const Collision& collision) { (void)collision; }
    // Taps on the object's collider through the main camera.
    virtual void onMouseDown() {}
    virtual void onMouseUp() {}
    virtual void onMouseUpAsButton() {}

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    // Enabled, and its object is active in the hierarchy.
    bool isActiveAndEnabled() const;

    // Starts a routine owned by this component; it runs at once up to its first wait.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(RoutineHandle handle);
    void stopAllRoutines();

    void sendMessage(std::string_view message, const Value& arg = {}) const;

    template <class T>
    T* getComponent() const;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // onEnable delivered and onDisable not yet
    bool destroying_ = false;
    uint64_t order_ = 0;                     // when it was added, among all components of the run
    uint32_t phaseSlots_[kPhaseCount] = {};  // its places in the engine's phase lists
    // Its places in the engine's lists of its type and of its first base types.
    static constexpr int kTypeSlots = 6;
    uint32_t typeSlots_[kTypeSlots] = {};
    // The live routines it owns, newest first (the engine's bookkeeping, also for a const one).
    mutable RoutineState* routines_ = nullptr;
};

template <class T>
TypeInfo& TypeRegistry::declare(std::string_view qualified) {
    auto info = std::make_unique<TypeInfo>();
    auto colon = qualified.rfind(':');
    info->name =
        std::string(colon == std::string_view::npos ? qualified : qualified.substr(colon + 1));
    if constexpr (!std::is_same_v<T, Component>) {
        const TypeInfo& base = T::Super::staticType();
        info->base = &base;
        info->fields = base.fields;
        info->messages = base.messages;
    }
    if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
        info->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    uint32_t phases = 0;
    if (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>)
        phases |= PhaseFixedUpdate;
    if (!std::is_same_v<decltype(&T::update), void (Component::*)()>) phases |= PhaseUpdate;
    if (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) phases |= PhaseLateUpdate;
    if (!std::is_same_v<decltype(&T::onGUI), void (Component::*)()>) phases |= PhaseGUI;
    info->phases = phases;
    TypeInfo& added = add(std::move(info));
    if constexpr (!std::is_same_v<T, Component>) {
        TypeBuilder<T> builder(added);
        T::describe(builder);
    }
    return added;
}

}  // namespace eng
