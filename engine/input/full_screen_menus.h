#pragma once
// Full-screen menus and the one input rule they share: while a menu is up, nothing behind it
// takes a press or the back key. A menu is a scene object; what belongs to it is the object
// and everything under it: the GUI controls its components draw, its canvas elements and its
// colliders. With several menus up, the one opened last is on top and alone takes presses and
// the back key. Behind a menu, GUI controls, canvas elements, collider taps and gestures take
// no press, and a back-key reader that asks through backKeyDown/backKeyUp hears nothing.
//
// A menu is up from open() until close(), or until its object is deactivated or destroyed.
// The back key of a frame belongs to the menu that was on top when the frame began, so a menu
// that closes on the key does not hand the same key to the one behind it.
#include "engine/core/game_object.h"

namespace eng {

class FullScreenMenus {
public:
    // Puts `menu` on top (again, when it was up already).
    static void open(const GameObject& menu);
    static void close(const GameObject& menu);
    // For a menu that keeps its own shown flag: opens it when it comes up (leaving it where it
    // is in the stack while it stays up) and closes it when it goes.
    static void setUp(const GameObject& menu, bool up);
    static bool isUp(const GameObject& menu);
    // The menu on top; null when none is up.
    static GameObject* top();
    // Whether a press may reach `object`: no menu is up, or it is the top menu or lies under it.
    static bool takesPress(const GameObject* object);
    // The back key went down / up this frame and belongs to `reader` (as takesPress, with the
    // menu on top at the start of the frame).
    static bool backKeyDown(const GameObject& reader);
    static bool backKeyUp(const GameObject& reader);
};

}  // namespace eng
