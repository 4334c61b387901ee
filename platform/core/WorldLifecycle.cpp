// Component lifecycle: creation batches, enables and disables, the start queue, and what an
// object's activation or deactivation sets off.
#include "platform/core/World.hpp"

#include "platform/core/WorldInternal.hpp"

namespace platform {

using world_detail::ForEachInTree;

void World::ActivateBatch(const std::vector<GameObject*>& roots) {
    std::vector<Ref<GameObject>> batch;
    for (GameObject* r : roots) {
        ForEachInTree(*r, [&](GameObject& o) { o.constructing_ = false; });
    }
    std::unordered_set<uint64_t> inBatch;
    for (GameObject* r : roots) {
        if (!r->activeInHierarchy()) continue;
        ForEachInTree(*r, [&](GameObject& o) {
            if (o.activeInHierarchy() && !o.created_ && inBatch.insert(o.id()).second)
                batch.emplace_back(o);
        });
    }
    // Creation for every object of the batch first, then enables; starts come later.
    for (auto& ref : batch) {
        GameObject* o = ref.Get();
        if (!o || !o->activeInHierarchy()) continue;
        o->created_ = true;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!ref || !o->activeInHierarchy()) break;
            CreateComponent(*o->components_[i]);
        }
    }
    for (auto& ref : batch) EnableComponentsOf(ref, false);
}

void World::EnableComponentsOf(const Ref<GameObject>& ref, bool createMissing) {
    GameObject* o = ref.Get();
    if (!o) return;
    // Index loop and checks each turn: an enable may add components or switch the object off.
    for (size_t i = 0; i < o->components_.size(); ++i) {
        if (!ref || !o->activeInHierarchy()) return;
        Component& c = *o->components_[i];
        if (createMissing) CreateComponent(c);
        if (c.created_) EnableComponent(c);
    }
}

void World::CreateComponent(Component& c) {
    if (c.created_) return;
    c.created_ = true;
    Guarded(&c, "OnCreate", [&] { c.OnCreate(); });
}

void World::EnableComponent(Component& c) {
    if (c.enabledState_ || !c.created_ || !c.enabled_ || !c.gameObject_->activeInHierarchy())
        return;
    c.enabledState_ = true;
    Guarded(&c, "OnEnable", [&] { c.OnEnable(); });
    if (!c.enabledState_) return;  // disabled itself inside OnEnable
    if (!c.started_)
        QueueStart(c);
    else
        UpdateCallLists(c);
}

void World::DisableComponent(Component& c) {
    if (!c.enabledState_) return;
    c.enabledState_ = false;
    UpdateCallLists(c);
    Guarded(&c, "OnDisable", [&] { c.OnDisable(); });
}

void World::QueueStart(Component& c) {
    if (c.startQueued_ || c.started_) return;
    c.startQueued_ = true;
    startQueue_.emplace_back(c);
}

void World::RunPendingStarts() {
    // First in, first out; starts queued by a start run in this same pass, after the others.
    while (!startQueue_.empty()) {
        Ref<Component> ref = std::move(startQueue_.front());
        startQueue_.pop_front();
        Component* c = ref.Get();
        if (!c) continue;
        c->startQueued_ = false;
        if (c->started_ || !c->enabledState_) continue;  // re-queued at its next enable
        if (DestroyPending(*c)) continue;  // gone at the end of this frame (a duplicate manager)
        c->started_ = true;
        Guarded(c, "OnStart", [&] { c->OnStart(); });
        if (ref && c->enabledState_) UpdateCallLists(*c);
    }
}

void World::ComponentAttached(Component& c) {
    IndexComponent(c);
    GameObject& o = *c.gameObject_;
    if (o.constructing_ || !o.activeInHierarchy() || !o.created_) return;
    CreateComponent(c);
    EnableComponent(c);
}

void World::HierarchyActivated(GameObject& root) {
    if (!root.activeInHierarchy()) return;
    std::vector<GameObject*> roots{&root};
    // Objects never created are created as one batch; the rest are enabled again.
    std::vector<Ref<GameObject>> seen;
    ForEachInTree(root, [&](GameObject& o) {
        if (o.activeInHierarchy() && o.created_) seen.emplace_back(o);
    });
    ActivateBatch(roots);
    for (auto& ref : seen) EnableComponentsOf(ref, true);  // may hold ones added while inactive
}

void World::HierarchyDeactivated(GameObject& root) {
    std::vector<Ref<GameObject>> seen;
    ForEachInTree(root, [&](GameObject& o) { seen.emplace_back(o); });
    for (auto& ref : seen) {
        GameObject* o = ref.Get();
        if (!o || o->activeInHierarchy()) continue;
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // A disable callback may switch the object back on: that activation has enabled
            // what it needs, so the rest of this walk is void.
            if (!ref || o->activeInHierarchy()) break;
            Component& c = *o->components_[i];
            StopRoutinesOf(c);
            DisableComponent(c);
        }
    }
}

}  // namespace platform
