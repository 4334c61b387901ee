// The world's objects: creating them, template and scene builds, and the tag and type indexes
// that finds read.
#include "platform/core/World.hpp"

#include <cstdint>
#include <exception>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/WorldInternal.hpp"

namespace platform {

using world_detail::ForEachInTree;

void World::RegisterObject(std::unique_ptr<GameObject> owned) {
    GameObject& o = *owned;
    size_t slot;
    if (!freeSlots_.empty()) {
        slot = freeSlots_.back();
        freeSlots_.pop_back();
        objects_[slot] = std::move(owned);
    } else {
        slot = objects_.size();
        objects_.push_back(std::move(owned));
    }
    o.storeSlot_ = static_cast<uint32_t>(slot);
    ++liveObjects_;
    for (auto& c : o.components_) IndexComponent(*c);  // its transform
    o.scene_ = activeScene_;
    if (buildDepth_ > 0) o.constructing_ = true;
}

GameObject& World::CreateObject(std::string name, Transform* parent) {
    auto owned = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* o = owned.get();
    RegisterObject(std::move(owned));
    if (parent) {
        o->transform().SetParent(parent, false);
        o->scene_ = parent->gameObject().scene_;
        if (parent->gameObject().constructing_) o->constructing_ = true;
    }
    if (o->constructing_) {
        // Under a live parent the batch would never reach it through a root of its own.
        if (!parent || !parent->gameObject().constructing_) buildRoots_.push_back(o);
    } else if (o->activeInHierarchy()) {
        o->created_ = true;  // nothing to create yet; components added later run their own
    }
    return *o;
}

void World::BeginBuild() {
    ++buildDepth_;
}

void World::EndBuild() {
    if (--buildDepth_ > 0) return;
    std::vector<GameObject*> roots;
    roots.swap(buildRoots_);
    ActivateBatch(roots);
}

Ref<GameObject> World::Instantiate(const Template& t, Transform* parent) {
    BeginBuild();
    GameObject& root = CreateObject(t.name, nullptr);
    Ref<GameObject> ref(root);
    try {
        if (t.build) t.build(root);
    } catch (const std::exception& e) {
        Log::Error("Template " + t.name + " failed to build: " + e.what());
    } catch (...) {
        Log::Error("Template " + t.name + " failed to build: unknown exception");
    }
    if (parent) {
        // The template's own pose is taken as relative to the parent.
        const glm::vec3 p = root.transform().localPosition();
        const glm::quat r = root.transform().localRotation();
        root.transform().SetParent(parent, false);
        root.transform().SetLocalPosition(p);
        root.transform().SetLocalRotation(r);
        const int scene = parent->gameObject().scene_;
        ForEachInTree(root, [&](GameObject& o) { o.scene_ = scene; });
    }
    EndBuild();
    return ref;
}

Ref<GameObject> World::Instantiate(const Template& t, const glm::vec3& position,
                                   const glm::quat& rotation, Transform* parent) {
    BeginBuild();
    Ref<GameObject> ref = Instantiate(t, parent);
    if (ref) ref->transform().SetPositionAndRotation(position, rotation);
    EndBuild();
    return ref;
}

void World::TagChanged(GameObject& o, const std::string& oldTag) {
    if (o.tagSlot_ != kNoListSlot) {
        auto old = tags_.find(oldTag);
        if (old != tags_.end()) old->second.Remove(o.tagSlot_);
        o.tagSlot_ = kNoListSlot;
    }
    if (o.tag_ == "Untagged") return;
    auto it = tags_.find(o.tag_);
    if (it == tags_.end()) it = tags_.emplace(o.tag_, CreationOrderList<GameObject>{}).first;
    // Ids grow with creation, so they give the stable find order.
    it->second.Add(o, o.id(), o.tagSlot_);
}

GameObject* World::FindWithTag(std::string_view tag) const {
    auto it = tags_.find(tag);
    if (it == tags_.end()) return nullptr;
    auto* e = it->second.FindFirst([](const GameObject& o) { return o.activeInHierarchy(); });
    return e ? e->item : nullptr;
}

std::vector<GameObject*> World::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void World::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const {
    out.clear();
    auto it = tags_.find(tag);
    if (it == tags_.end()) return;
    it->second.ForEach([&](GameObject& o) {
        if (o.activeInHierarchy()) out.push_back(&o);
    });
}

void World::IndexComponent(Component& c) {
    auto [it, added] = typeIndex_.try_emplace(c.type_, static_cast<uint32_t>(types_.size()));
    if (added) types_.push_back({c.type_, {}});
    // Ranked by the object: finds want the first object made, not the first component.
    types_[it->second].components.Add(c, c.gameObject_->id(), c.typeSlot_);
}

void World::UnindexComponent(Component& c) {
    if (c.typeSlot_ == kNoListSlot) return;
    auto it = typeIndex_.find(c.type_);
    if (it != typeIndex_.end()) types_[it->second].components.Remove(c.typeSlot_);
}

GameObject* World::FirstObjectWith(const std::type_info& wanted,
                                   bool (*isA)(const Component&)) const {
    TypeMatch& m = typeMatches_[&wanted];
    for (; m.seen < types_.size(); ++m.seen) m.unknown.push_back(m.seen);
    // Every component of an exact class answers alike, so one live component decides for all.
    std::erase_if(m.unknown, [&](uint32_t index) {
        auto* any = types_[index].components.FindFirst([](const Component&) { return true; });
        if (!any) return false;
        if (isA(*any->item)) m.matched.push_back(index);
        return true;
    });
    const CreationOrderList<Component>::Entry* best = nullptr;
    for (uint32_t index : m.matched) {
        auto* e = types_[index].components.FindFirst(
            [](const Component& c) { return c.gameObject_->activeInHierarchy(); },
            best ? best->rank : UINT64_MAX);
        if (e) best = e;
    }
    return best ? best->item->gameObject_ : nullptr;
}

void World::RootObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
}

}  // namespace platform
