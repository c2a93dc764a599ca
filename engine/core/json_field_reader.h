#pragma once
// A field value of a content file (JSON) as component fields read it: the scene loader's reader
// of every "fields" entry. References resolve against the roots of the file, by the names the
// file gives them, and a single name against any loaded scene too; `where` names the place.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/reflection.h"

namespace eng {

class Engine;

// The file a value is read from: its name for messages, and the roots its references start at.
struct ContentFileScope {
    Engine& engine;
    std::string file;
    std::vector<std::pair<std::string, GameObject*>> roots;
};

class JsonFieldReader : public FieldReader {
public:
    // `j` and `scope` outlive the reader; `where` is the value's place in the file.
    JsonFieldReader(const nlohmann::json& j, std::string where, const ContentFileScope& scope)
        : j_(j), where_(std::move(where)), scope_(scope) {}
    bool isNull() const override { return j_.is_null(); }
    bool getBool(bool& out) const override;
    bool getNumber(double& out) const override;
    bool getString(std::string& out) const override;
    bool isArray() const override { return j_.is_array(); }
    size_t size() const override { return j_.is_array() ? j_.size() : 0; }
    std::unique_ptr<FieldReader> at(size_t i) const override;
    std::unique_ptr<FieldReader> member(std::string_view key) const override;
    GameObject* findObject(std::string_view path) const override;
    std::string assetPath(std::string_view relative) const override;
    std::string where() const override { return scope_.file + ": " + where_; }

private:
    const nlohmann::json& j_;
    std::string where_;
    const ContentFileScope& scope_;
};

}  // namespace eng
