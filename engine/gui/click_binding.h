#pragma once
// "On click, send OPERATION(argument) to OBJECT": wires the Button on its object to another
// object's message handler from a scene file. The message goes to `target` (a path in the
// scene file) or, when that is not set, to the object named `targetName`, looked up at the
// moment of the click (so it reaches an object of another scene that survives loads); with
// neither, to its own object. No receiver is not an error; a missing object is skipped with
// a warning.
#include <string>

#include "engine/core/game_object.h"

namespace eng {

class ClickBinding : public Component {
    ENG_COMPONENT(ClickBinding, Component)
public:
    Ref<GameObject> target;
    std::string targetName;
    std::string operation;
    Value argument;  // none, bool, int, float, string or an object
    void start() override;
    // What a click does.
    void send();
};

}  // namespace eng
