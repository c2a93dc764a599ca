#pragma once
// Field codecs for the value types a component field may have: bool, int32, float, double,
// string, glm vectors, quaternions (as Euler angles or x, y, z, w), colours, enums, lists and
// arrays of these, and references to objects and components (by path in the scene file).
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/core/reflection.h"

namespace eng {

namespace codec {

// A number read from a file fits T: finite, and for whole types whole and within T's range (the
// cast of anything else is undefined). `error` says what was expected.
template <class T>
bool fits(double d, std::string& error) {
    if (!std::isfinite(d)) {
        error = "expected a finite number";
        return false;
    }
    if constexpr (std::is_integral_v<T>) {
        // 2^digits is exact in a double; T's range is [-2^digits, 2^digits) or [0, 2^digits).
        const double hi = std::ldexp(1.0, std::numeric_limits<T>::digits);
        const double lo = std::is_signed_v<T> ? -hi : 0.0;
        if (d != std::trunc(d) || d < lo || d >= hi) {
            error = "expected a whole number from " +
                    std::to_string(std::numeric_limits<T>::min()) + " to " +
                    std::to_string(std::numeric_limits<T>::max());
            return false;
        }
    } else if (std::abs(d) > static_cast<double>(std::numeric_limits<T>::max())) {
        error = "expected a number within the range of a float";
        return false;
    }
    return true;
}
bool readFloats(const FieldReader& r, float* out, size_t n, std::string& error);
std::string printFloats(const float* v, size_t n);
std::string quoted(const std::string& s);

// One member of an object node into `field`; a missing or null member keeps the field as it is.
// An error names the member.
template <class F>
bool readMember(const FieldReader& r, std::string_view key, F& field, std::string& error);

// An asset field: a content path loaded through `load` (full path -> shared_ptr, null when it
// fails), or null. `what` names the kind of asset in error messages.
template <class T, class Load>
bool readAsset(std::shared_ptr<T>& v, const FieldReader& r, std::string& error, const char* what,
               Load load) {
    if (r.isNull()) {
        v.reset();
        return true;
    }
    std::string path;
    if (!r.getString(path)) {
        error = std::string("expected a ") + what + " path or null";
        return false;
    }
    std::shared_ptr<T> loaded = load(r.assetPath(path));
    if (!loaded) {
        error = std::string("cannot load ") + what + " '" + path + "'";
        return false;
    }
    v = std::move(loaded);
    return true;
}
}  // namespace codec

template <>
struct FieldCodec<bool> {
    static bool read(bool& v, const FieldReader& r, std::string& error) {
        if (r.getBool(v)) return true;
        error = "expected true or false";
        return false;
    }
    static std::string print(bool v) { return v ? "true" : "false"; }
};

template <class T>
struct FieldCodec<T, std::enable_if_t<std::is_arithmetic_v<T> && !std::is_same_v<T, bool>>> {
    static bool read(T& v, const FieldReader& r, std::string& error) {
        double d;
        if (!r.getNumber(d)) {
            error = "expected a number";
            return false;
        }
        if (!codec::fits<T>(d, error)) return false;
        v = static_cast<T>(d);
        return true;
    }
    static std::string print(T v) {
        if constexpr (std::is_integral_v<T>)
            return std::to_string(v);
        else {
            std::string s = std::to_string(v);
            while (s.size() > 1 && s.back() == '0' && s[s.size() - 2] != '.') s.pop_back();
            return s;
        }
    }
};

template <>
struct FieldCodec<std::string> {
    static bool read(std::string& v, const FieldReader& r, std::string& error) {
        if (r.getString(v)) return true;
        error = "expected a string";
        return false;
    }
    static std::string print(const std::string& v) { return codec::quoted(v); }
};

template <glm::length_t N>
struct FieldCodec<glm::vec<N, float, glm::defaultp>> {
    using V = glm::vec<N, float, glm::defaultp>;
    static bool read(V& v, const FieldReader& r, std::string& error) {
        return codec::readFloats(r, &v[0], N, error);
    }
    static std::string print(const V& v) { return codec::printFloats(&v[0], N); }
};

// A quaternion is written as Euler angles [x, y, z] in degrees, or as [x, y, z, w].
template <>
struct FieldCodec<glm::quat> {
    static bool read(glm::quat& q, const FieldReader& r, std::string& error);
    static std::string print(const glm::quat& q);
};

// A colour is [r, g, b] or [r, g, b, a] from 0 to 1, or "#rrggbb" / "#rrggbbaa".
template <>
struct FieldCodec<Color> {
    static bool read(Color& c, const FieldReader& r, std::string& error);
    static std::string print(const Color& c);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
    static bool read(E& v, const FieldReader& r, std::string& error) {
        std::string s;
        if (r.getString(s)) {
            const auto& names = EnumNames<E>::names;
            for (size_t i = 0; i < names.size(); ++i)
                if (names[i] == s) {
                    v = static_cast<E>(i);
                    return true;
                }
            error = "unknown value '" + s + "'";
            return false;
        }
        double d;
        if (r.getNumber(d)) {
            if (!codec::fits<int>(d, error)) return false;
            v = static_cast<E>(static_cast<int>(d));
            return true;
        }
        error = "expected an enum name or number";
        return false;
    }
    static std::string print(E v) {
        const auto& names = EnumNames<E>::names;
        auto i = static_cast<size_t>(v);
        return i < names.size() ? std::string(names[i]) : std::to_string(static_cast<int>(v));
    }
};

template <class T>
struct FieldCodec<std::vector<T>> {
    static bool read(std::vector<T>& v, const FieldReader& r, std::string& error) {
        if (!r.isArray()) {
            error = "expected a list";
            return false;
        }
        std::vector<T> out(r.size());
        for (size_t i = 0; i < out.size(); ++i) {
            std::string e;
            if (!FieldCodec<T>::read(out[i], *r.at(i), e)) {
                error = "item " + std::to_string(i) + ": " + e;
                return false;
            }
        }
        v = std::move(out);
        return true;
    }
    static std::string print(const std::vector<T>& v) {
        std::string s = "[";
        for (size_t i = 0; i < v.size(); ++i) {
            if (i) s += ", ";
            if constexpr (std::is_same_v<T, bool>)
                s += v[i] ? "true" : "false";
            else
                s += FieldCodec<T>::print(v[i]);
        }
        return s + "]";
    }
};

template <class T, size_t N>
struct FieldCodec<std::array<T, N>> {
    static bool read(std::array<T, N>& v, const FieldReader& r, std::string& error) {
        if (!r.isArray() || r.size() > N) {
            error = "expected a list of at most " + std::to_string(N) + " items";
            return false;
        }
        for (size_t i = 0; i < r.size(); ++i) {
            std::string e;
            if (!FieldCodec<T>::read(v[i], *r.at(i), e)) {
                error = "item " + std::to_string(i) + ": " + e;
                return false;
            }
        }
        return true;
    }
    static std::string print(const std::array<T, N>& v) {
        return FieldCodec<std::vector<T>>::print(std::vector<T>(v.begin(), v.end()));
    }
};

// References are paths: "Root/Child" names an object of the file being loaded (or, failing
// that, any loaded object by that exact name); a component reference takes the first
// component of its type on that object. null clears it.
template <class T>
struct FieldCodec<Ref<T>> {
    static bool read(Ref<T>& v, const FieldReader& r, std::string& error) {
        if (r.isNull()) {
            v.reset();
            return true;
        }
        std::string path;
        if (!r.getString(path)) {
            error = "expected a path or null";
            return false;
        }
        GameObject* target = r.findObject(path);
        if (!target) {
            error = "no object at path '" + path + "'";
            return false;
        }
        if constexpr (std::is_same_v<T, GameObject>) {
            v = Ref<GameObject>(target);
        } else {
            T* c = target->getComponent<T>();
            if (!c) {
                error = "object '" + path + "' has no " + T::staticType().name;
                return false;
            }
            v = Ref<T>(c);
        }
        return true;
    }
    static std::string print(const Ref<T>& v) { return v ? codec::quoted(v->name()) : "null"; }
};

// A message argument: null (none), true/false, a number (a whole one is an int, any other a
// float), a string, or {"object": path} for an object reference.
template <>
struct FieldCodec<Value> {
    static bool read(Value& v, const FieldReader& r, std::string& error) {
        bool b;
        double d;
        std::string s;
        if (r.isNull())
            v = std::monostate{};
        else if (r.getBool(b))
            v = b;
        else if (r.getNumber(d))
            v = std::abs(d) < 2147483647.0 && d == std::floor(d) ? Value(static_cast<int>(d))
                                                                 : Value(static_cast<float>(d));
        else if (r.getString(s))
            v = s;
        else if (auto object = r.isArray() ? nullptr : r.member("object");
                 object && !object->isNull()) {
            Ref<GameObject> ref;
            if (!FieldCodec<Ref<GameObject>>::read(ref, *object, error)) return false;
            v = ref;
        } else {
            error = "expected null, true or false, a number, a string or {\"object\": path}";
            return false;
        }
        return true;
    }
    static std::string print(const Value& v) {
        return std::visit(
            [](const auto& x) -> std::string {
                using X = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<X, std::monostate>)
                    return "null";
                else if constexpr (std::is_same_v<X, Ref<GameObject>>)
                    return "{\"object\": " + FieldCodec<X>::print(x) + "}";
                else
                    return FieldCodec<X>::print(x);
            },
            v);
    }
};

template <class F>
bool codec::readMember(const FieldReader& r, std::string_view key, F& field, std::string& error) {
    std::unique_ptr<FieldReader> member = r.member(key);
    if (!member || member->isNull()) return true;
    if (FieldCodec<F>::read(field, *member, error)) return true;
    error = std::string(key) + ": " + error;
    return false;
}

}  // namespace eng
