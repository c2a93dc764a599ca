/*
 * Registers the two object references as fields under their own names.
 */
#include "game/animation_delete_object.h"

namespace qv {

ENG_REGISTER(AnimationDeleteObject) {
    b.field("Obj1", &AnimationDeleteObject::Obj1).field("Obj2", &AnimationDeleteObject::Obj2);
}

}  // namespace qv
