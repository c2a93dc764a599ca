/*
 * Stores the gesture listeners and hands each event to those of its type. Removal only marks an
 * entry and lowers live_; prune() erases marked entries once no emit() is running, which keeps the
 * index walk in emit() valid. The static Gestures calls forward to the hub of the current
 * InputSystem; without one, subscribing logs a warning and returns an empty token.
 */
#include "engine/input/gestures.h"

#include "engine/core/log.h"
#include "engine/input/gesture_hub.h"
#include "engine/input/input_system.h"

namespace eng {

GestureToken GestureHub::subscribe(GestureType type, Component& listener, GestureHandler handler) {
    for (Listener& l : listeners_)
        if (!l.removed && l.type == type && l.owner.get() == &listener) {
            // The entry keeps its id and its place in the order, so a token handed out earlier
            // still removes it.
            l.handler = std::move(handler);
            return {l.id};
        }
    listeners_.push_back({nextId_++, type, Ref<Component>(&listener), std::move(handler)});
    ++live_;
    return {listeners_.back().id};
}

void GestureHub::unsubscribe(GestureToken token) {
    for (Listener& l : listeners_)
        if (l.id == token.id && !l.removed) {
            l.removed = true;
            --live_;
        }
}

void GestureHub::unsubscribeAll(const Component& listener) {
    for (Listener& l : listeners_)
        if (!l.removed && l.owner.get() == &listener) {
            l.removed = true;
            --live_;
        }
}

void GestureHub::emit(const GestureEvent& e) {
    ++emitting_;
    // Only the listeners present when the event started hear it; the vector may grow meanwhile.
    size_t n = listeners_.size();
    for (size_t i = 0; i < n; ++i) {
        Listener& l = listeners_[i];
        if (l.removed || l.type != e.type) continue;
        Component* owner = l.owner.get();
        if (!owner || !owner->isActiveAndEnabled()) {
            l.removed = true;
            --live_;
            continue;
        }
        // The copy also matters because a subscribe inside the call can reallocate listeners_ and
        // leave l dangling.
        GestureHandler h = l.handler;  // the handler may replace itself
        h(e);
    }
    --emitting_;
}

void GestureHub::prune() {
    for (Listener& l : listeners_)
        if (!l.removed && (!l.owner || !l.owner->isActiveAndEnabled())) {
            l.removed = true;
            --live_;
        }
    // emitting_ counts nested emits, since a handler may emit again. Erasing during one would
    // shift entries under the running loop.
    if (!emitting_) std::erase_if(listeners_, [](const Listener& l) { return l.removed; });
}

namespace {
GestureHub* hub() {
    InputSystem* input = InputSystem::current();
    return input ? &input->gestures() : nullptr;
}
}  // namespace

GestureToken Gestures::subscribe(GestureType type, Component& listener, GestureHandler handler) {
    GestureHub* h = hub();
    if (!h) {
        log::warning("gestures: no input installed; '" + listener.name() + "' hears no gestures");
        return {};
    }
    return h->subscribe(type, listener, std::move(handler));
}

void Gestures::unsubscribe(GestureToken token) {
    if (GestureHub* h = hub()) h->unsubscribe(token);
}

void Gestures::unsubscribeAll(const Component& listener) {
    if (GestureHub* h = hub()) h->unsubscribeAll(listener);
}

}  // namespace eng
