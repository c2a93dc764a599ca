/*
 * Turns a click on the object's Button into a message to another object. start() registers a
 * listener on the Button, and each click runs send(), which picks the receiver and passes it the
 * operation and argument.
 */
#include "engine/gui/click_binding.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/gui/canvas.h"

namespace eng {

ENG_REGISTER(ClickBinding) {
    b.field("target", &ClickBinding::target)
        .field("targetName", &ClickBinding::targetName)
        .field("operation", &ClickBinding::operation)
        .field("argument", &ClickBinding::argument);
}

void ClickBinding::start() {
    auto* button = getComponent<Button>();
    if (!button) {
        log::warning("ClickBinding on '" + gameObject().name() +
                     "': no Button on the object; it never sends");
        return;
    }
    if (operation.empty())
        log::warning("ClickBinding on '" + gameObject().name() + "': no operation set");
    Ref<ClickBinding> self(this);
    // The listener stays in the Button's list, so it captures a Ref and tests it on each click
    // instead of trusting a raw this; a disabled binding sends nothing.
    button->onClick([self] {
        if (self && self->isActiveAndEnabled()) self->send();
    });
}

void ClickBinding::send() {
    if (operation.empty()) return;
    // A set target wins, and targetName is then not looked up.
    GameObject* to = target ? target.get() : nullptr;
    if (!to && !targetName.empty()) {
        to = Engine::current().find(targetName);
        if (!to) {
            log::warning("ClickBinding on '" + gameObject().name() + "': no object named '" +
                         targetName + "' for " + operation);
            return;
        }
    }
    if (!to) to = &gameObject();
    to->sendMessage(operation, argument);
}

}  // namespace eng
