#pragma once
// The one argument a message carries: none, bool, int, float, string or an object reference.
#include <string>
#include <variant>

#include "engine/core/object.h"

namespace eng {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;

}  // namespace eng
