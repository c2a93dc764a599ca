/*
 * Keeps the open menus in a list whose last entry is on top, and answers who may take presses and
 * the back key. The static functions forward to the stack of the current InputSystem; without one,
 * opening does nothing, presses pass and back-key queries are false. Presses follow the top menu
 * at the moment of asking, while the back key follows the one beginFrame recorded, so beginFrame
 * must run before the frame's back-key queries.
 */
#include "engine/input/full_screen_menus.h"

#include "engine/input/menu_stack.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/input/input_system.h"

namespace eng {

namespace {

// Walks from the object up through its parents, so the menu itself counts as within. A null object
// is outside when there is a menu.
bool within(const GameObject* object, const GameObject* menu) {
    if (!menu) return true;
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (&t->gameObject() == menu) return true;
    return false;
}

}  // namespace

void MenuStack::prune() {
    std::erase_if(menus_, [](const Ref<GameObject>& m) { return !m || !m->activeInHierarchy(); });
}

void MenuStack::beginFrame() {
    prune();
    backKeyOwner_ = menus_.empty() ? Ref<GameObject>() : menus_.back();
    // Kept apart from backKeyOwner_, which reads null both when no menu was up and when the owner
    // was destroyed during the frame; in the second case nobody gets the key.
    ownerAtStart_ = !menus_.empty();
}

void MenuStack::open(const GameObject& menu) {
    // Removing first keeps a menu from being listed twice: opening A on [A, B] gives [B, A].
    close(menu);
    menus_.emplace_back(&menu);
}

void MenuStack::close(const GameObject& menu) {
    std::erase_if(menus_, [&](const Ref<GameObject>& m) { return m.get() == &menu; });
}

GameObject* MenuStack::top() {
    prune();
    return menus_.empty() ? nullptr : menus_.back().get();
}

bool MenuStack::backKeyTo(const GameObject& reader) const {
    // A menu that went between the start of the frame and now keeps the key of this frame.
    if (ownerAtStart_) return backKeyOwner_ && within(&reader, backKeyOwner_.get());
    return true;
}

void FullScreenMenus::open(const GameObject& menu) {
    if (InputSystem* input = InputSystem::current()) input->menus().open(menu);
}

void FullScreenMenus::close(const GameObject& menu) {
    if (InputSystem* input = InputSystem::current()) input->menus().close(menu);
}

void FullScreenMenus::setUp(const GameObject& menu, bool up) {
    if (!up)
        close(menu);
    else if (!isUp(menu))
        open(menu);
}

bool FullScreenMenus::isUp(const GameObject& menu) {
    InputSystem* input = InputSystem::current();
    if (!input) return false;
    const auto& menus = input->menus().all();
    // A deactivated menu stays listed until the next prune, so being in the list is not enough.
    return menu.activeInHierarchy() &&
           std::any_of(menus.begin(), menus.end(),
                       [&](const Ref<GameObject>& m) { return m.get() == &menu; });
}

GameObject* FullScreenMenus::top() {
    InputSystem* input = InputSystem::current();
    return input ? input->menus().top() : nullptr;
}

bool FullScreenMenus::takesPress(const GameObject* object) {
    return within(object, top());
}

bool FullScreenMenus::backKeyDown(const GameObject& reader) {
    InputSystem* input = InputSystem::current();
    return Input::getKeyDown(KeyCode::Escape) && input && input->menus().backKeyTo(reader);
}

bool FullScreenMenus::backKeyUp(const GameObject& reader) {
    InputSystem* input = InputSystem::current();
    return Input::getKeyUp(KeyCode::Escape) && input && input->menus().backKeyTo(reader);
}

}  // namespace eng
