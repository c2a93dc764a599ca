#pragma once
// The listeners of the gesture events of one engine; events are handed out in subscription
// order. Handlers may subscribe and unsubscribe while an event is handed out.
#include <vector>

#include "engine/core/component.h"
#include "engine/input/gestures.h"

namespace eng {

class GestureHub {
public:
    GestureToken subscribe(GestureType type, Component& listener, GestureHandler handler);
    void unsubscribe(GestureToken token);
    void unsubscribeAll(const Component& listener);
    void emit(const GestureEvent& e);
    // Drops listeners that are disabled, destroyed or unsubscribed.
    void prune();
    bool empty() const { return live_ == 0; }

private:
    struct Listener {
        uint64_t id;
        GestureType type;
        Ref<Component> owner;
        GestureHandler handler;
        bool removed = false;
    };
    std::vector<Listener> listeners_;
    uint64_t nextId_ = 1;
    size_t live_ = 0;
    int emitting_ = 0;
};

}  // namespace eng
