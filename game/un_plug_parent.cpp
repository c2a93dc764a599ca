/*
 * Checks on each update, so an object that is given a parent again is detached again.
 */
#include "game/un_plug_parent.h"

namespace qv {

ENG_REGISTER(UnPlugParent) {}

void UnPlugParent::update() {
    if (transform().parent()) transform().setParent(nullptr, true);
}

}  // namespace qv
