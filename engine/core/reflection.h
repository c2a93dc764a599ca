#pragma once
// Reflection: each component class registers, once and in one place, its type name, its fields
// (with their defaults) and its message handlers. Scene files, sendMessage and debugging all
// read that table. Inherited entries are flattened into the derived type when it registers.
//
//   class Spinner : public eng::Component {
//       ENG_COMPONENT(Spinner, eng::Component)
//   public:
//       float speed = 90;
//       void Spin(float turns);
//   };
//   ENG_REGISTER(Spinner) { b.field("speed", &Spinner::speed).message("Spin", &Spinner::Spin); }
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/hash.h"
#include "engine/core/value.h"

namespace eng {

class Component;
class GameObject;
struct TypeInfo;

// One node of a scene file as field codecs see it. Implemented over the file's JSON.
class FieldReader {
public:
    virtual ~FieldReader() = default;
    virtual bool isNull() const = 0;
    virtual bool getBool(bool& out) const = 0;
    virtual bool getNumber(double& out) const = 0;
    virtual bool getString(std::string& out) const = 0;
    virtual bool isArray() const = 0;
    virtual size_t size() const = 0;
    virtual std::unique_ptr<FieldReader> at(size_t index) const = 0;
    virtual std::unique_ptr<FieldReader> member(std::string_view key) const = 0;
    // Resolves a path to an object of the file being loaded (or of any loaded scene).
    virtual GameObject* findObject(std::string_view path) const = 0;
    // Full path of a shipped asset named in the file.
    virtual std::string assetPath(std::string_view relative) const = 0;
    // Where this node is, for error messages: "file.json: objects[2].components[0].speed".
    virtual std::string where() const = 0;
};

// How one C++ field type is read from a scene file and printed. Specialised per type; modules
// that define asset types add specialisations of their own.
template <class T, class Enable = void>
struct FieldCodec;

// Names of an enum's values for scene files and debug output, in value order from 0.
template <class E>
struct EnumNames {
    static constexpr std::array<std::string_view, 0> names{};
};

struct FieldInfo {
    std::string name;
    uint32_t hash = 0;
    std::string defaultText;
    std::function<bool(Component&, const FieldReader&, std::string& error)> read;
    std::function<std::string(const Component&)> print;
    std::function<void(Component& to, const Component& from)> copy;
};

struct MessageInfo {
    std::string name;
    uint32_t hash = 0;
    std::function<void(Component&, const Value&)> call;
};

// Lifecycle calls a class overrides; one loop per phase walks only those that do.
enum Phase : uint32_t {
    PhaseFixedUpdate = 1u << 0,
    PhaseUpdate = 1u << 1,
    PhaseLateUpdate = 1u << 2,
    PhaseGUI = 1u << 3,
};
constexpr int kPhaseCount = 4;

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    uint32_t phases = 0;
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    std::vector<MessageInfo> messages;

    const FieldInfo* field(std::string_view fieldName) const;
    const MessageInfo* message(uint32_t hash, std::string_view messageName) const {
        for (const MessageInfo& m : messages)
            if (m.hash == hash && m.name == messageName) return &m;
        return nullptr;
    }
    bool isA(const TypeInfo& other) const;
    // Field names and current values of a component, one "name = value" a line.
    std::string describe(const Component& component) const;
};

class TypeRegistry {
public:
    static const TypeInfo* find(std::string_view name);
    static std::vector<const TypeInfo*> all();
    template <class T>
    static TypeInfo& declare(std::string_view name);

private:
    static TypeInfo& add(std::unique_ptr<TypeInfo> info);
};

// Converts a message argument to a handler's parameter type. Returns false when it cannot.
// Numbers convert among themselves; a vec3 gives its x and y to a vec2 and a vec2 gives z = 0
// to a vec3, as a screen position and a world point meet.
template <class A>
bool valueTo(const Value& v, A& out) {
    using D = std::decay_t<A>;
    if constexpr (std::is_same_v<D, Value>) {
        out = v;
        return true;
    } else if constexpr (std::is_same_v<D, bool>) {
        if (auto* b = std::get_if<bool>(&v)) return out = *b, true;
        if (auto* i = std::get_if<int>(&v)) return out = *i != 0, true;
        return false;
    } else if constexpr (std::is_same_v<D, int>) {
        if (auto* i = std::get_if<int>(&v)) return out = *i, true;
        if (auto* f = std::get_if<float>(&v)) return out = static_cast<int>(*f), true;
        if (auto* b = std::get_if<bool>(&v)) return out = *b ? 1 : 0, true;
        return false;
    } else if constexpr (std::is_same_v<D, float>) {
        if (auto* f = std::get_if<float>(&v)) return out = *f, true;
        if (auto* i = std::get_if<int>(&v)) return out = static_cast<float>(*i), true;
        return false;
    } else if constexpr (std::is_same_v<D, std::string>) {
        if (auto* s = std::get_if<std::string>(&v)) return out = *s, true;
        return false;
    } else if constexpr (std::is_same_v<D, Ref<GameObject>>) {
        if (auto* r = std::get_if<Ref<GameObject>>(&v)) return out = *r, true;
        return false;
    } else if constexpr (std::is_same_v<D, glm::vec2>) {
        if (auto* p = std::get_if<glm::vec2>(&v)) return out = *p, true;
        if (auto* p = std::get_if<glm::vec3>(&v)) return out = glm::vec2(p->x, p->y), true;
        return false;
    } else if constexpr (std::is_same_v<D, glm::vec3>) {
        if (auto* p = std::get_if<glm::vec3>(&v)) return out = *p, true;
        if (auto* p = std::get_if<glm::vec2>(&v)) return out = glm::vec3(p->x, p->y, 0), true;
        return false;
    } else {
        static_assert(sizeof(D) == 0, "unsupported message parameter type");
    }
}

// Logs that a message argument of the wrong kind reached a handler, which is then not called.
void warnMessageArgument(std::string_view typeName, std::string_view message, const Value& given,
                         std::string_view expected);

template <class D>
constexpr std::string_view parameterKindName() {
    if constexpr (std::is_same_v<D, bool>)
        return "bool";
    else if constexpr (std::is_same_v<D, int>)
        return "int";
    else if constexpr (std::is_same_v<D, float>)
        return "float";
    else if constexpr (std::is_same_v<D, std::string>)
        return "string";
    else if constexpr (std::is_same_v<D, Ref<GameObject>>)
        return "object";
    else if constexpr (std::is_same_v<D, glm::vec2>)
        return "vec2";
    else if constexpr (std::is_same_v<D, glm::vec3>)
        return "vec3";
    else
        return "value";
}

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    template <class F>
    TypeBuilder& field(std::string_view name, F T::*member) {
        FieldInfo f;
        f.name = name;
        f.hash = hashName(name);
        f.read = [member](Component& c, const FieldReader& r, std::string& error) {
            return FieldCodec<F>::read(static_cast<T&>(c).*member, r, error);
        };
        f.print = [member](const Component& c) {
            return FieldCodec<F>::print(static_cast<const T&>(c).*member);
        };
        if constexpr (std::is_copy_assignable_v<F>) {
            f.copy = [member](Component& to, const Component& from) {
                static_cast<T&>(to).*member = static_cast<const T&>(from).*member;
            };
        }
        if constexpr (std::is_default_constructible_v<T>) {
            static const T prototype{};
            f.defaultText = FieldCodec<F>::print(prototype.*member);
        }
        replaceOrAdd(info_.fields, std::move(f));
        return *this;
    }

    template <class... A>
    TypeBuilder& message(std::string_view name, void (T::*method)(A...)) {
        static_assert(sizeof...(A) <= 1, "a message handler takes at most one argument");
        MessageInfo m;
        m.name = name;
        m.hash = hashName(name);
        // No argument calls a handler with its parameter's default; an argument of a kind that
        // does not convert is refused with a warning, so that a wrong value never passes as a
        // zero one.
        m.call = [method, typeName = info_.name, name = m.name](Component& c, const Value& v) {
            if constexpr (sizeof...(A) == 0) {
                (void)v;
                (static_cast<T&>(c).*method)();
            } else {
                std::tuple<std::decay_t<A>...> args;
                if (valueTo(v, std::get<0>(args)))
                    (static_cast<T&>(c).*method)(std::get<0>(args));
                else if (std::holds_alternative<std::monostate>(v))
                    (static_cast<T&>(c).*method)(std::decay_t<A>{}...);
                else
                    warnMessageArgument(typeName, name, v, parameterKindName<std::decay_t<A>...>());
            }
        };
        replaceOrAdd(info_.messages, std::move(m));
        return *this;
    }

private:
    template <class E>
    static void replaceOrAdd(std::vector<E>& list, E entry) {
        for (E& e : list)
            if (e.name == entry.name) {
                e = std::move(entry);
                return;
            }
        list.push_back(std::move(entry));
    }
    TypeInfo& info_;
};

}  // namespace eng

#define ENG_COMPONENT(T, Base)                      \
public:                                             \
    using Super = Base;                             \
    static const ::eng::TypeInfo& staticType();     \
    const ::eng::TypeInfo& type() const override {  \
        return staticType();                        \
    }                                               \
    static void describe(::eng::TypeBuilder<T>& b); \
                                                    \
private:

// Use in the namespace of T, in its .cpp file, followed by the body of describe().
#define ENG_REGISTER(T)                                                              \
    const ::eng::TypeInfo& T::staticType() {                                         \
        static const ::eng::TypeInfo& info = ::eng::TypeRegistry::declare<T>(#T);    \
        return info;                                                                 \
    }                                                                                \
    [[maybe_unused]] static const bool eng_registered_##T = (T::staticType(), true); \
    void T::describe([[maybe_unused]] ::eng::TypeBuilder<T>& b)
