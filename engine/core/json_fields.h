#pragma once
// Fields of content files (JSON) read without exceptions, for every content reader. A missing
// field (or a missing object) keeps the caller's default; a field of the wrong type, a number
// that is not finite or does not fit the target type, is an error text that names the field.
// nlohmann's own value() and get() throw on such input and would end the process.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng::jsonfield {

// A JSON number as a float: false when it is not a number, not finite or out of float range.
inline bool toFloat(const nlohmann::json& v, float& out) {
    if (!v.is_number()) return false;
    const double d = v.get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// A JSON number as an int: false unless it is a whole number within int.
inline bool toInt(const nlohmann::json& v, int& out) {
    if (v.is_number_integer()) {
        if (v.is_number_unsigned()
                ? v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int>::max())
                : v.get<int64_t>() < std::numeric_limits<int>::min() ||
                      v.get<int64_t>() > std::numeric_limits<int>::max())
            return false;
        out = static_cast<int>(v.get<int64_t>());
        return true;
    }
    return false;
}

// The error text for a field: "\"KEY\" WHAT". Built by appending: GCC's -Wrestrict misreads
// `"literal" + std::string` once inlined.
inline std::string fieldError(std::string_view key, std::string_view what) {
    std::string text(1, '"');
    text.append(key).append("\" ").append(what);
    return text;
}

inline bool read(const nlohmann::json& object, std::string_view key, std::string& out,
                 std::string& error) {
    if (!object.is_object()) return true;
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_string()) {
        out = it->get<std::string>();
        return true;
    }
    error = fieldError(key, "must be a string");
    return false;
}

inline bool read(const nlohmann::json& object, std::string_view key, bool& out,
                 std::string& error) {
    if (!object.is_object()) return true;
    auto it = object.find(key);
    if (it == object.end()) return true;
    if (it->is_boolean()) {
        out = it->get<bool>();
        return true;
    }
    error = fieldError(key, "must be true or false");
    return false;
}

inline bool read(const nlohmann::json& object, std::string_view key, float& out,
                 std::string& error) {
    if (!object.is_object()) return true;
    auto it = object.find(key);
    if (it == object.end() || toFloat(*it, out)) return true;
    error = fieldError(key, "must be a finite number");
    return false;
}

inline bool read(const nlohmann::json& object, std::string_view key, int& out, std::string& error) {
    if (!object.is_object()) return true;
    auto it = object.find(key);
    if (it == object.end() || toInt(*it, out)) return true;
    std::string range = "must be a whole number within ";
    range.append(std::to_string(std::numeric_limits<int>::min())).append(" and ");
    range.append(std::to_string(std::numeric_limits<int>::max()));
    error = fieldError(key, range);
    return false;
}

}  // namespace eng::jsonfield
