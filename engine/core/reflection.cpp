/*
 * Holds the table of registered component types and the parts of reflection that need no template.
 * Types are added by name and looked up by scene loading or messaging code, which then works
 * through their field and message entries. The codecs for rotations and colours turn file nodes
 * into values and back into text; they share the float list helpers and set their target only once
 * the whole input has been accepted.
 */
#include "engine/core/reflection.h"

#include <cstdio>
#include <map>

#include "engine/core/field_codecs.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace eng {

namespace {
// Built on first use, because ENG_REGISTER adds types from static initialisers of several files,
// whose order is not fixed.
std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>>& types() {
    static std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> t;
    return t;
}
}  // namespace

TypeInfo& TypeRegistry::add(std::unique_ptr<TypeInfo> info) {
    auto& t = types();
    // Copied first, since `info` may be moved from by the time the message below needs the name.
    std::string name = info->name;
    auto [it, inserted] = t.emplace(name, std::move(info));
    if (!inserted)
        std::fprintf(stderr, "reflection: component type '%s' registered twice\n", name.c_str());
    // For a name already taken this is the earlier entry; the new one is dropped. The map owns
    // each TypeInfo through a pointer, so its address stays the same as more types are added.
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) {
    auto& t = types();
    auto it = t.find(name);
    return it == t.end() ? nullptr : it->second.get();
}

std::vector<const TypeInfo*> TypeRegistry::all() {
    std::vector<const TypeInfo*> out;
    // The map is sorted, so the types come out in order of name.
    for (auto& [name, info] : types()) out.push_back(info.get());
    return out;
}

const FieldInfo* TypeInfo::field(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

std::string_view valueKindName(const Value& v) {
    // Indexed by the variant's index, so the names must stand in the order of Value's
    // alternatives; the assertion catches only a differing count.
    static constexpr std::string_view names[] = {"none",   "bool",   "int",  "float",
                                                 "string", "object", "vec2", "vec3"};
    static_assert(std::size(names) == std::variant_size_v<Value>);
    return names[v.index()];
}

void warnMessageArgument(std::string_view typeName, std::string_view message, const Value& given,
                         std::string_view expected) {
    // Example: message 'Spin' to Spinner: the argument is string but the handler takes float; not
    // called.
    log::warning("message '" + std::string(message) + "' to " + std::string(typeName) +
                 ": the argument is " + std::string(valueKindName(given)) +
                 " but the handler takes " + std::string(expected) + "; not called");
}

bool TypeInfo::isA(const TypeInfo& other) const {
    // Starts at the type itself, so a type counts as its own kind. Types are compared by address,
    // which relies on there being one TypeInfo per type.
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

std::string TypeInfo::describe(const Component& component) const {
    std::string out = name + "\n";
    for (const FieldInfo& f : fields) out += "  " + f.name + " = " + f.print(component) + "\n";
    return out;
}

namespace codec {

// On failure `out` may be partly written: [1, 2, "x"] sets two floats before it is refused.
// Callers therefore read into a local array and assign afterwards.
bool readFloats(const FieldReader& r, float* out, size_t n, std::string& error) {
    if (!r.isArray() || r.size() != n) {
        error = "expected a list of " + std::to_string(n) + " numbers";
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        double d;
        if (!r.at(i)->getNumber(d)) {
            error = "expected a list of " + std::to_string(n) + " numbers";
            return false;
        }
        out[i] = static_cast<float>(d);
    }
    return true;
}

std::string printFloats(const float* v, size_t n) {
    std::string s = "[";
    for (size_t i = 0; i < n; ++i) {
        if (i) s += ", ";
        s += FieldCodec<float>::print(v[i]);
    }
    return s + "]";
}

std::string quoted(const std::string& s) {
    return "\"" + s + "\"";
}

}  // namespace codec

bool FieldCodec<glm::quat>::read(glm::quat& q, const FieldReader& r, std::string& error) {
    // The length picks the meaning: three numbers are Euler angles, while anything else must be a
    // quaternion of four.
    if (r.isArray() && r.size() == 3) {
        glm::vec3 e;
        if (!codec::readFloats(r, &e[0], 3, error)) return false;
        q = eulerToQuat(e);
        return true;
    }
    float v[4];
    if (!codec::readFloats(r, v, 4, error)) {
        error = "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]";
        return false;
    }
    // The file puts w last but the constructor takes it first: [0, 0, 0, 1] becomes quat(1, 0, 0,
    // 0), no rotation. Normalising lets rounded numbers in a file still give a unit rotation.
    q = glm::normalize(glm::quat(v[3], v[0], v[1], v[2]));
    return true;
}

std::string FieldCodec<glm::quat>::print(const glm::quat& q) {
    // Printed as three angles, a form that read() accepts too.
    glm::vec3 e = quatToEuler(q);
    return codec::printFloats(&e[0], 3);
}

bool FieldCodec<Color>::read(Color& c, const FieldReader& r, std::string& error) {
    std::string hex;
    if (r.getString(hex)) {
        // Alpha starts at 255, so "#rrggbb" is opaque.
        unsigned v[4] = {0, 0, 0, 255};
        // The length is settled before the digits are parsed, so the alpha pair at offset 7 is
        // read only when it exists: "#ff800040" gives 255, 128, 0 and 64.
        bool ok = hex.size() >= 7 && hex[0] == '#' && (hex.size() == 7 || hex.size() == 9) &&
                  std::sscanf(hex.c_str() + 1, "%2x%2x%2x", &v[0], &v[1], &v[2]) == 3 &&
                  (hex.size() == 7 || std::sscanf(hex.c_str() + 7, "%2x", &v[3]) == 1);
        if (!ok) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\"";
            return false;
        }
        c = Color::rgba8(v[0], v[1], v[2], v[3]);
        return true;
    }
    // The last 1 is the alpha kept when a list has only three numbers.
    float v[4] = {0, 0, 0, 1};
    if (r.isArray() && r.size() == 3) {
        // Any other node, including one that is no list, goes to the four-number read and gets its
        // error.
        if (!codec::readFloats(r, v, 3, error)) return false;
    } else if (!codec::readFloats(r, v, 4, error)) {
        error = "expected a colour [r, g, b] or [r, g, b, a]";
        return false;
    }
    c = {v[0], v[1], v[2], v[3]};
    return true;
}

std::string FieldCodec<Color>::print(const Color& c) {
    float v[4] = {c.r, c.g, c.b, c.a};
    return codec::printFloats(v, 4);
}

}  // namespace eng
