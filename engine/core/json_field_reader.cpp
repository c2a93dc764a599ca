/*
 * Reads one JSON value on behalf of component fields. The getters test the kind first and leave
 * `out` untouched on a mismatch, so nlohmann's get() has nothing to throw about. at() and member()
 * return child readers that share the scope and lengthen the place text; an absent element gives a
 * reader of null instead of a failure.
 */
#include "engine/core/json_field_reader.h"

#include "engine/core/engine.h"

namespace eng {

using json = nlohmann::json;

bool JsonFieldReader::getBool(bool& out) const {
    if (!j_.is_boolean()) return false;
    out = j_.get<bool>();
    return true;
}

bool JsonFieldReader::getNumber(double& out) const {
    if (!j_.is_number()) return false;
    out = j_.get<double>();
    return true;
}

bool JsonFieldReader::getString(std::string& out) const {
    if (!j_.is_string()) return false;
    out = j_.get<std::string>();
    return true;
}

std::unique_ptr<FieldReader> JsonFieldReader::at(size_t i) const {
    // Static, because the child reader keeps a reference to it.
    static const json null;
    const json& e = j_.is_array() && i < j_.size() ? j_[i] : null;
    return std::make_unique<JsonFieldReader>(e, where_ + "[" + std::to_string(i) + "]", scope_);
}

std::unique_ptr<FieldReader> JsonFieldReader::member(std::string_view key) const {
    static const json null;
    const json* e = &null;
    if (j_.is_object()) {
        auto it = j_.find(key);
        if (it != j_.end()) e = &*it;
    }
    return std::make_unique<JsonFieldReader>(*e, where_ + "." + std::string(key), scope_);
}

GameObject* JsonFieldReader::findObject(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    // For "A/B" the roots named "A" are searched for "B" until one has it; only a path without a
    // slash goes on to the engine's search.
    for (const auto& [name, root] : scope_.roots)
        if (name == first) {
            if (slash == std::string_view::npos) return root;
            if (Transform* t = root->transform().find(path.substr(slash + 1)))
                return &t->gameObject();
        }
    return slash == std::string_view::npos ? scope_.engine.find(path) : nullptr;
}

std::string JsonFieldReader::assetPath(std::string_view relative) const {
    return scope_.engine.contentPath(relative);
}

}  // namespace eng
