#pragma once
// A canvas on the full headless runtime: the pointer comes from the scripted input source, so
// presses, drags, the wheel and typed text travel the same way as a player's.
#include <string>

#include "engine/gui/canvas.h"
#include "engine/input/scripted_input.h"
#include "engine/render/screen.h"
#include "support/engine_fixture.h"
#include "support/scripted_mouse.h"

namespace eng::test {

// Canvas building blocks for any engine fixture.
template <class Base>
class WithCanvas : public Base {
protected:
    GameObject* canvas(const std::string& name = "Canvas") {
        GameObject* c = this->make(name);
        c->addComponent<Canvas>();
        c->addComponent<GraphicRaycaster>();
        if (!EventSystem::current()) {
            GameObject* events = this->make("EventSystem");
            events->addComponent<EventSystem>();
        }
        return c;
    }
    // An element with its bottom-left corner at (x, y) of the parent, in canvas units.
    template <class T>
    T* element(GameObject* parent, const std::string& name, Rect r) {
        GameObject* o = this->make(name, parent);
        auto* rt = o->addComponent<RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->pivot = {0, 0};
        rt->anchoredPosition = {r.x, r.y};
        rt->sizeDelta = {r.width, r.height};
        return o->addComponent<T>();
    }
};

class CanvasTest : public WithCanvas<RuntimeTest> {
protected:
    // A point given in screen pixels from the top left, as input (from the bottom left).
    static glm::vec2 input(glm::vec2 topLeft) {
        return {topLeft.x, static_cast<float>(Screen::height()) - topLeft.y};
    }
    static glm::vec2 centreOf(const GameObject& o) {
        return input(o.getComponent<RectTransform>()->screenRect().center());
    }
    void click(glm::vec2 topLeft) { mouseClick(engine(), input(topLeft)); }
    void clickOn(const GameObject& o) { mouseClick(engine(), centreOf(o)); }
};

}  // namespace eng::test
