/*
 * Keeps the eggs' active state the opposite of this component's enabled state.
 */
#include "game/click_handler.h"

namespace qv {

ENG_REGISTER(clickHandler) {
    b.field("eggs", &clickHandler::eggs);
}

void clickHandler::onEnable() {
    if (eggs) eggs->setActive(false);
}

void clickHandler::onDisable() {
    if (eggs) eggs->setActive(true);
}

}  // namespace qv
