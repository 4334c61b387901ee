/*
 * Builds game objects around their transform and tells the world when their active state, tag or
 * components change. Each change is stored in the object first, so the world sees the new state
 * when it is called.
 */
#include "platform/core/GameObject.hpp"

#include "platform/core/World.hpp"

namespace platform {

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {
    // Wired by hand instead of through Attach, so the world gets no ComponentAttached call for it.
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    t->gameObject_ = this;
    t->type_ = &TypeOf<Transform>();
    t->created_ = true;
    components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::parentObject() const {
    Transform* p = transform_->parent();
    return p ? &p->gameObject() : nullptr;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->parentObject())
        if (!o->activeSelf_) return false;
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    const bool parentActive = !parentObject() || parentObject()->activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent only the flag changes, as the object is inactive in the hierarchy
    // before and after.
    if (constructing_ || !parentActive) return;
    if (value)
        world_->HierarchyActivated(*this);
    else
        world_->HierarchyDeactivated(*this);
}

void GameObject::SetTag(std::string tag) {
    if (tag.empty()) tag = "Untagged";
    if (tag == tag_) return;
    // The old tag is kept because TagChanged needs it after tag_ is overwritten.
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_->TagChanged(*this, old);
}

void GameObject::Attach(std::unique_ptr<Component> component, const ComponentType& type) {
    Component& c = *component;
    c.gameObject_ = this;
    c.type_ = &type;
    components_.push_back(std::move(component));
    world_->ComponentAttached(c);
}

}  // namespace platform
