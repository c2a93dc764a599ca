/*
 * Runs a scene object's activation, component lookups and named messages over its component list
 * and transform tree. Changes to the active flag pass through hierarchyChanged into refreshActive,
 * which makes the lifecycle calls here before it descends to the children; addComponent makes the
 * same calls for a late arrival. Those calls and message handlers may change the object in turn,
 * so flags are set before a lifecycle call and checked again after it.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace eng {

GameObject::GameObject(std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setName(std::string name) {
    if (name == name_) return;
    std::string old = std::move(name_);
    name_ = std::move(name);
    if (Engine* e = Engine::currentOrNull()) e->objectRenamed(*this, old);
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    hierarchyChanged();
}

// A root counts as having an active parent, so its own conditions decide.
void GameObject::hierarchyChanged() {
    Transform* parent = transform_.parent();
    refreshActive(parent ? parent->gameObject().activeInHierarchy() : true);
}

// Brings activeInHierarchy up to date below this object, calling awake, onEnable and onDisable
// (and ending routines) where it changes.
void GameObject::refreshActive(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroying_ && !held_ && scene_ != nullptr;
    // An unchanged result ends the walk without visiting children, so a child whose own conditions
    // changed needs its own hierarchyChanged call.
    if (now == activeInHierarchy_) return;
    // Set before the callbacks so that addComponent, called from an awake, starts its component at
    // once; the loop then reaches that component and finds its flags set.
    activeInHierarchy_ = now;
    Engine& engine = Engine::current();
    if (now) {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            if (c->destroying_) continue;
            if (!c->awoken_) {
                c->awoken_ = true;
                c->awake();
                // The nested refreshActive has already disabled the components and walked the
                // children, so nothing is left to do here.
                if (!activeInHierarchy_) return;  // awake deactivated us
            }
            if (c->enabled_ && !c->enableCalled_) {
                c->enableCalled_ = true;
                c->onEnable();
                engine.componentEnabled(*c);
                if (!activeInHierarchy_) return;
            }
        }
    } else {
        for (size_t i = 0; i < components_.size(); ++i) {
            Component* c = components_[i].get();
            engine.stopRoutines(*c);
            // Pairs onDisable with an earlier onEnable: a component that was never enabled gets
            // neither.
            if (c->enableCalled_) {
                c->enableCalled_ = false;
                c->onDisable();
            }
        }
    }
    // Children may be re-parented by the calls above: walk a copy.
    std::vector<Transform*> kids = transform_.children();
    for (Transform* child : kids) child->gameObject().refreshActive(activeInHierarchy_);
}

Component* GameObject::addComponent(const TypeInfo& type) {
    if (!type.create) {
        log::error("addComponent: type '" + type.name + "' cannot be created");
        return nullptr;
    }
    components_.push_back(type.create());
    Component* c = components_.back().get();
    c->gameObject_ = this;
    Engine::current().componentAdded(*c);
    if (activeInHierarchy_) {
        c->awoken_ = true;
        c->awake();
        // If awake turned the object off and on again, refreshActive has already called onEnable
        // and set enableCalled_; without this check it would run twice.
        if (c->enabled_ && activeInHierarchy_ && !c->destroying_ && !c->enableCalled_) {
            c->enableCalled_ = true;
            c->onEnable();
            Engine::current().componentEnabled(*c);
        }
    }
    return c;
}

Component* GameObject::getComponent(const TypeInfo& type) const {
    for (auto& c : components_)
        if (!c->destroying_ && c->type().isA(type)) return c.get();
    return nullptr;
}

void GameObject::collectInChildren(const TypeInfo& type, bool includeInactive,
                                   std::vector<Component*>& out) const {
    // An inactive object cuts off its whole subtree, since children take their state from it.
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
        if (!c->destroying_ && c->type().isA(type)) out.push_back(c.get());
    for (Transform* child : transform_.children())
        child->gameObject().collectInChildren(type, includeInactive, out);
}

Component* GameObject::getComponentInChildren(const TypeInfo& type, bool includeInactive) const {
    std::vector<Component*> found;
    collectInChildren(type, includeInactive, found);
    return found.empty() ? nullptr : found.front();
}

Component* GameObject::getComponentInParent(const TypeInfo& type) const {
    for (const Transform* t = &transform_; t; t = t->parent())
        if (Component* c = t->gameObject().getComponent(type)) return c;
    return nullptr;
}

void GameObject::sendMessage(std::string_view message, const Value& arg) {
    uint32_t h = hashName(message);
    Ref<GameObject> self(this);
    // A handler may add or remove components: walk by index and re-check.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroying_) continue;
        if (const MessageInfo* m = c->type().message(h, message)) {
            m->call(*c, arg);
            // The handler may have destroyed this object, and then components_ must not be read
            // again.
            if (!self) return;
        }
    }
}

void GameObject::broadcastMessage(std::string_view message, const Value& arg) {
    Ref<GameObject> self(this);
    sendMessage(message, arg);
    if (!self) return;
    // Refs, because a handler in one child may destroy a sibling still to come; that one is then
    // skipped.
    std::vector<Ref<GameObject>> kids;
    for (Transform* child : transform_.children()) kids.emplace_back(&child->gameObject());
    for (auto& k : kids)
        if (k) k->broadcastMessage(message, arg);
}

}  // namespace eng
