// A scene object: a named node with a transform, components, a tag, a layer and an active flag.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.hpp"
#include "platform/core/Transform.hpp"

namespace platform {

class World;

class GameObject final : public Object {
  public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    World& world() const { return *world_; }
    Transform& transform() const { return *transform_; }

    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    // Adds a component; on an object already live and active its creation and enable run now.
    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        static_cast<void>(&detail::kTypeAtStartup<T>);
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *owned;
        Attach(std::move(owned), TypeOf<T>());
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        return out;
    }
    // The component as a T, or null: what its class answered before, else one cast that its
    // class remembers.
    template <class T>
    static T* As(Component* c) {
        if constexpr (requires { static_cast<T*>(c); }) {
            const ComponentType* type = c->type_;
            if (!type) return dynamic_cast<T*>(c);
            const uint32_t asked = detail::AskedTypeNumber<T>();
            if (asked < type->isA.size() && type->isA[asked] != IsA::kUnknown)
                return type->isA[asked] == IsA::kYes ? static_cast<T*>(c) : nullptr;
            T* t = dynamic_cast<T*>(c);
            if (asked >= type->isA.size()) type->isA.resize(asked + 1, IsA::kUnknown);
            type->isA[asked] = t ? IsA::kYes : IsA::kNo;
            return t;
        } else {
            return dynamic_cast<T*>(c);
        }
    }
    // Self first, then children depth first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy()) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (Transform* child : transform_->children())
            if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parentObject())
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    GameObject* parentObject() const;
    bool created() const { return created_; }

  private:
    friend class World;
    friend class Component;
    friend class Transform;

    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy()) return;
        for (const auto& c : components_)
            if (auto* t = As<T>(c.get())) out.push_back(t);
        for (Transform* child : transform_->children())
            child->gameObject().CollectInChildren<T>(out, includeInactive);
    }
    void Attach(std::unique_ptr<Component> component, const ComponentType& type);

    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool created_ = false;       // creation callbacks ran (or are running) for this object
    bool constructing_ = false;  // being built by a template or scene builder
    int scene_ = 0;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    // The world's bookkeeping: this object's place in its store and in its tag's index.
    uint32_t storeSlot_ = UINT32_MAX;
    uint32_t tagSlot_ = UINT32_MAX;
};

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

}  // namespace platform
