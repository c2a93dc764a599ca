#pragma once
// The one argument a message carries: none, bool, int, float, string, an object reference, or a
// two- or three-component vector (screen and world positions).
#include <string>
#include <string_view>
#include <variant>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/core/object.h"

namespace eng {

class GameObject;

using Value = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>,
                           glm::vec2, glm::vec3>;

// The kind of a message argument in words, for log lines: "none", "bool", "int", "float",
// "string", "object", "vec2", "vec3".
std::string_view valueKindName(const Value& v);

}  // namespace eng
