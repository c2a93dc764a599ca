/*
 * Reaches a field by its registered name through reflection, without knowing the component's
 * class. Reading goes through the field's printed text, and writing hands the field's own reader a
 * small source that holds one bool.
 */
#include "engine/core/bool_field.h"

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace eng {

namespace {

// One bool handed to a field's reader.
class BoolReader : public FieldReader {
public:
    BoolReader(bool v, std::string_view field) : v_(v), field_(field) {}
    bool isNull() const override { return false; }
    // Stores the value, then returns true to say that a bool was there, even when the bool itself
    // is false.
    bool getBool(bool& out) const override { return out = v_, true; }
    bool getNumber(double&) const override { return false; }
    bool getString(std::string&) const override { return false; }
    bool isArray() const override { return false; }
    size_t size() const override { return 0; }
    std::unique_ptr<FieldReader> at(size_t) const override { return nullptr; }
    std::unique_ptr<FieldReader> member(std::string_view) const override { return nullptr; }
    GameObject* findObject(std::string_view) const override { return nullptr; }
    std::string assetPath(std::string_view relative) const override {
        return std::string(relative);
    }
    std::string where() const override { return "the field " + std::string(field_); }

private:
    bool v_;
    // A view, not a copy: the name must outlive the reader, which here lasts for one read call.
    std::string_view field_;
};

}  // namespace

std::optional<bool> boolField(GameObject& object, std::string_view field) {
    for (const std::unique_ptr<Component>& c : object.components())
        if (const FieldInfo* f = c->type().field(field)) {
            const std::string printed = f->print(*c);
            // A field that prints anything else is passed over, and the search goes on to the next
            // component.
            if (printed == "true") return true;
            if (printed == "false") return false;
        }
    return std::nullopt;
}

bool setBoolField(GameObject& object, std::string_view field, bool value) {
    bool set = false;
    for (const std::unique_ptr<Component>& c : object.components())
        if (const FieldInfo* f = c->type().field(field)) {
            std::string error;
            // A refused read leaves `set` alone and its error text is dropped, so one component
            // that accepts is enough for true.
            if (f->read(*c, BoolReader(value, field), error)) set = true;
        }
    return set;
}

}  // namespace eng
