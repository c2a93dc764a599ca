#pragma once
// A scene object: name, tag, layer, active flag, transform and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace eng {

class Scene;
struct ObjectNameList;

class GameObject : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name);
    std::string tag = "Untagged";
    int layer = 0;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Scene* scene() const { return scene_; }
    bool isDestroying() const { return destroying_; }

    Component* addComponent(const TypeInfo& type);
    template <class T>
    T* addComponent() {
        return static_cast<T*>(addComponent(T::staticType()));
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    Component* getComponent(const TypeInfo& type) const;
    template <class T>
    T* getComponent() const {
        return static_cast<T*>(getComponent(T::staticType()));
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->destroying_ && c->type().isA(T::staticType()))
                out.push_back(static_cast<T*>(c.get()));
        return out;
    }
    // This object first, then its children depth first; inactive ones only when asked.
    Component* getComponentInChildren(const TypeInfo& type, bool includeInactive = false) const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        return static_cast<T*>(getComponentInChildren(T::staticType(), includeInactive));
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<Component*> found;
        collectInChildren(T::staticType(), includeInactive, found);
        std::vector<T*> out;
        out.reserve(found.size());
        for (Component* c : found) out.push_back(static_cast<T*>(c));
        return out;
    }
    // This object first, then its parents.
    Component* getComponentInParent(const TypeInfo& type) const;
    template <class T>
    T* getComponentInParent() const {
        return static_cast<T*>(getComponentInParent(T::staticType()));
    }

    // Calls every component of this object that registered a handler under `message`.
    // No receiver is not an error.
    void sendMessage(std::string_view message, const Value& arg = {});
    // The same on this object and every descendant.
    void broadcastMessage(std::string_view message, const Value& arg = {});

    bool compareTag(std::string_view t) const { return tag == t; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class SceneManager;
    void hierarchyChanged();
    void refreshActive(bool parentActive);
    void collectInChildren(const TypeInfo& type, bool includeInactive,
                           std::vector<Component*>& out) const;

    std::string name_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    Scene* scene_ = nullptr;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool destroying_ = false;
    bool held_ = false;   // built by a load whose activation is still held
    uint64_t order_ = 0;  // when it was made, among all objects of the run
    // The engine's list of the objects of one name, in the order they took it; null while in none.
    ObjectNameList* nameList_ = nullptr;
    GameObject* namePrev_ = nullptr;
    GameObject* nameNext_ = nullptr;
    bool deleted_ = false;  // gone; freed once the engine is done removing a batch
};

template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}

}  // namespace eng

// Every class that registers fields needs the codecs; they need GameObject complete.
#include "engine/core/field_codecs.h"
