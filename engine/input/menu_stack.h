#pragma once
// The full-screen menus that are up, in the order they opened (full_screen_menus.h has the
// rule). Kept by the input subsystem.
#include <vector>

#include "engine/core/game_object.h"

namespace eng {

class MenuStack {
public:
    // Drops the menus that went and notes which one owns this frame's back key.
    void beginFrame();
    void open(const GameObject& menu);
    void close(const GameObject& menu);
    GameObject* top();
    const std::vector<Ref<GameObject>>& all() const { return menus_; }
    bool backKeyTo(const GameObject& reader) const;

private:
    void prune();
    std::vector<Ref<GameObject>> menus_;
    Ref<GameObject> backKeyOwner_;
    bool ownerAtStart_ = false;
};

}  // namespace eng
