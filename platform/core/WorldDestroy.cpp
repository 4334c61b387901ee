// Destroys: the deferred and delayed queues, the passes at the end of the frame that run the
// disable and destroy callbacks, and the freeing of objects and components.
#include "platform/core/World.hpp"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/WorldInternal.hpp"

namespace platform {

using world_detail::ForEachInTree;
using world_detail::kAllScenes;

namespace {

// Destroy callbacks that keep spawning get this many rounds (per object) and passes (per scene).
constexpr int kDestroyRounds = 8;
// Destroys that destroy more are followed this many passes deep in one frame; a callback that
// keeps making and destroying objects would otherwise hold the frame for ever.
constexpr int kDestroyPassesPerFrame = 64;

// Orders the delayed destroys' heap: the earliest due (then the earliest asked) on top.
template <class D>
bool DueLater(const D& a, const D& b) {
    return a.due > b.due || (a.due == b.due && a.seq > b.seq);
}

// "a, b, c and 4 more": for log lines about what was left.
template <class Items, class NameOf>
std::string NameList(const Items& items, NameOf&& nameOf) {
    constexpr size_t kShown = 5;
    std::string out;
    size_t shown = 0;
    for (const auto& item : items) {
        if (shown == kShown) break;
        if (shown++) out += ", ";
        out += nameOf(item);
    }
    if (items.size() > kShown) out += " and " + std::to_string(items.size() - kShown) + " more";
    return out;
}

}  // namespace

bool World::DestroyPending(const Component& c) {
    if (c.destroyPending_) return true;
    for (const GameObject* o = c.gameObject_; o; o = o->parentObject())
        if (o->destroyPending_) return true;
    return false;
}

void World::Destroy(Object& target, float delaySeconds) {
    if (target.destroyPending_) return;
    if (dynamic_cast<Transform*>(&target)) {
        Log::Warning("A transform cannot be destroyed on its own; destroy its object.");
        return;
    }
    if (delaySeconds > 0.f) {
        if (delayedDestroys_.size() >= delayedSweepAt_) {
            // Entries whose target went early would otherwise wait out their whole delay.
            std::erase_if(delayedDestroys_,
                          [](const DelayedDestroy& d) { return !d.target->object; });
            std::make_heap(delayedDestroys_.begin(), delayedDestroys_.end(),
                           DueLater<DelayedDestroy>);
            delayedSweepAt_ = std::max<size_t>(64, 2 * delayedDestroys_.size());
        }
        delayedDestroys_.push_back({time_ + delaySeconds, ++delayedSeq_, target.life_});
        std::push_heap(delayedDestroys_.begin(), delayedDestroys_.end(), DueLater<DelayedDestroy>);
        return;
    }
    target.destroyPending_ = true;
    destroyQueue_.emplace_back(target);
}

void World::Destroy(const Ref<GameObject>& target, float delaySeconds) {
    if (GameObject* o = target.Get()) Destroy(*o, delaySeconds);
}

void World::ProcessDestroys() {
    while (!delayedDestroys_.empty() && delayedDestroys_.front().due <= time_ + 1e-9) {
        std::pop_heap(delayedDestroys_.begin(), delayedDestroys_.end(), DueLater<DelayedDestroy>);
        std::shared_ptr<LifeBlock> target = std::move(delayedDestroys_.back().target);
        delayedDestroys_.pop_back();
        if (Object* o = target->object) Destroy(*o);
    }
    // Destroy callbacks may destroy more; loop until quiet. The kept batch serves the outermost
    // pass only: a scene unload started from a callback comes back in here.
    std::vector<Ref<Object>> nested;
    std::vector<Ref<Object>>& batch = destroyDepth_ == 0 ? destroyBatch_ : nested;
    ++destroyDepth_;
    for (int pass = 0; !destroyQueue_.empty(); ++pass) {
        if (pass == kDestroyPassesPerFrame) {
            LogRepeated(0, "ProcessDestroys", LogLevel::Error,
                        "Destroy callbacks kept destroying new objects for " +
                            std::to_string(kDestroyPassesPerFrame) +
                            " passes; the rest waits for the next frame");
            break;
        }
        batch.swap(destroyQueue_);
        for (auto& ref : batch) {
            Object* target = ref.Get();
            if (!target) continue;  // already gone with its parent
            if (auto* o = dynamic_cast<GameObject*>(target))
                FreeObject(*o);
            else if (auto* c = dynamic_cast<Component*>(target))
                FreeComponent(*c);
        }
        batch.clear();
    }
    --destroyDepth_;
}

void World::FreeObject(GameObject& root) {
    // The kept lists serve the outermost free only: a callback may unload a scene.
    std::vector<GameObject*> nestedTree;
    std::vector<Ref<Component>> nestedParts;
    const bool outermost = !freeing_;
    freeing_ = true;
    std::vector<GameObject*>& tree = outermost ? freeTree_ : nestedTree;
    std::vector<Ref<Component>>& parts = outermost ? freeParts_ : nestedParts;
    Ref<GameObject> rootRef(root);
    // Rounds: a destroy callback may add components or parent new objects under the tree, and
    // those get their disable and destroy callbacks too before anything is freed.
    for (int round = 0; rootRef; ++round) {
        tree.clear();
        ForEachInTree(root, [&](GameObject& o) { tree.push_back(&o); });
        parts.clear();
        for (GameObject* o : tree)
            for (auto& c : o->components_)
                if (!c->destroyNotified_) parts.emplace_back(*c);
        if (parts.empty() || round > kDestroyRounds)
            break;  // after the last round: freed as they are
        if (round == kDestroyRounds) {
            Log::Error("Destroy callbacks of " + root.name() +
                       " were still adding components after " + std::to_string(kDestroyRounds) +
                       " rounds; freeing the " + std::to_string(parts.size()) + " left: " +
                       NameList(parts, [](const Ref<Component>& c) { return c->type().name; }));
            // A last round of callbacks, so these still let go of what they hold; whatever
            // those add is never created or enabled, and goes without callbacks.
            for (GameObject* o : tree) o->constructing_ = true;
        }
        for (auto& ref : parts) {
            if (Component* c = ref.Get()) {
                c->destroyNotified_ = true;
                StopRoutinesOf(*c);
                DisableComponent(*c);
            }
        }
        for (auto& ref : parts) {
            Component* c = ref.Get();
            if (!c) continue;
            if (c->created_) Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            RemoveFromCallLists(*c);
        }
    }
    parts.clear();
    if (rootRef) FreeTree(root, tree);
    tree.clear();
    if (outermost) freeing_ = false;
}

void World::FreeTree(GameObject& root, std::vector<GameObject*>& tree) {
    // Collected again: destroy callbacks may have parented new objects under the tree.
    tree.clear();
    ForEachInTree(root, [&](GameObject& o) { tree.push_back(&o); });
    root.transform().SetParent(nullptr, true);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->components_) {
            StopRoutinesOf(*c);
            RemoveFromCallLists(*c);
            UnindexComponent(*c);
        }
        if (o->tagSlot_ != kNoListSlot) {
            auto tag = tags_.find(o->tag_);
            if (tag != tags_.end()) tag->second.Remove(o->tagSlot_);
        }
        o->transform().parent_ = nullptr;
        o->transform().children_.clear();
        const uint32_t slot = o->storeSlot_;
        if (slot < objects_.size() && objects_[slot].get() == o) {
            --liveObjects_;
            freeSlots_.push_back(slot);
            objects_[slot].reset();
        }
    }
}

void World::FreeComponent(Component& c) {
    GameObject& o = *c.gameObject_;
    StopRoutinesOf(c);
    DisableComponent(c);
    if (c.created_) Guarded(&c, "OnDestroy", [&] { c.OnDestroy(); });
    RemoveFromCallLists(c);
    StopRoutinesOf(c);
    UnindexComponent(c);
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void World::DestroyRoots(int scene) {
    auto rootsOf = [&] {
        std::vector<Ref<GameObject>> roots;
        for (const auto& o : objects_)
            if (o && !o->transform().parent() && (scene == kAllScenes || o->scene_ == scene))
                roots.emplace_back(*o);
        return roots;
    };
    // Destroy callbacks may spawn objects (a death effect); those go too. A few passes only, in
    // case a callback keeps spawning.
    std::vector<Ref<GameObject>> roots;
    for (int pass = 0; pass < kDestroyRounds; ++pass) {
        roots = rootsOf();
        if (roots.empty()) return;
        for (auto& r : roots)
            if (r) Destroy(*r);
        ProcessDestroys();
    }
    roots = rootsOf();
    if (roots.empty()) return;
    Log::Error("Destroy callbacks were still spawning objects after " +
               std::to_string(kDestroyRounds) + " passes; freeing the " +
               std::to_string(roots.size()) +
               " left: " + NameList(roots, [](const Ref<GameObject>& o) { return o->name(); }));
    // A last pass with callbacks, so these still let go of what they hold (colliders, sounds);
    // what they spawn meanwhile joins a build that never ends: never created, enabled or
    // started, and freed without callbacks.
    const size_t outerRoots = buildRoots_.size();
    ++buildDepth_;
    for (auto& r : roots)
        if (r) Destroy(*r);
    ProcessDestroys();
    --buildDepth_;
    buildRoots_.resize(outerRoots);
    for (auto& r : rootsOf())
        if (r) FreeObject(*r);
}

}  // namespace platform
