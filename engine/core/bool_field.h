#pragma once
// A bool field of another object's component, read or set by its registered name: the way one
// component flips a switch of another whose header it must not include (a flag that the Parts
// couple by object and field name).
#include <optional>
#include <string_view>

namespace eng {

class GameObject;

// The field of the first component of `object` that has one named `field`; none without.
std::optional<bool> boolField(GameObject& object, std::string_view field);

// Sets the field on every component of `object` that has one named `field`; false when none
// took it (no such field, or not a bool).
bool setBoolField(GameObject& object, std::string_view field, bool value);

}  // namespace eng
