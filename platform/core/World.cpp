#include "platform/core/World.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "platform/core/Log.hpp"

namespace platform {

World* World::current_ = nullptr;

size_t detail::NextModuleSlot() {
    static size_t next = 0;
    return next++;
}

namespace {
constexpr int kPersistentScene = -100;
constexpr int kAllScenes = -101;
constexpr CallbackBits kListBits[4] = {CallbackBits::kUpdate, CallbackBits::kFixedUpdate,
                                       CallbackBits::kLateUpdate,
                                       CallbackBits::kPlatformLateUpdate};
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

// Preorder walk of an object and its children.
template <class F>
void ForEachInTree(GameObject& root, F&& f) {
    f(root);
    // Index loop: callbacks may add children while we walk.
    auto& children = root.transform().children();
    for (size_t i = 0; i < children.size(); ++i) ForEachInTree(children[i]->gameObject(), f);
}
}  // namespace

World::World() {
    if (current_) Log::Warning("A second world was created; it replaces the current one.");
    current_ = this;
}

World::~World() {
    ++lockDepth_;  // destroy callbacks may not load a scene into a dying world
    // Shutting down: nothing posted from now on will run.
    if (const size_t dropped = posted_->Close().size())
        Log::Info("Dropped " + std::to_string(dropped) +
                  " posted callbacks that had not run at shutdown.");
    // Everything goes, persistent objects too, with their disable and destroy callbacks.
    DestroyRoots(kAllScenes);
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    modules_.clear();
    faults_.Flush();
    if (current_ == this) current_ = nullptr;
}

template <class F>
void World::RunModules(const char* hook, F&& f) {
    // Index loop: a hook may add a module. A throw is logged like a callback's and the frame
    // goes on with the next module.
    for (size_t i = 0; i < modules_.size(); ++i) {
        EngineModule& m = *modules_[i];
        try {
            f(m);
        } catch (const std::exception& e) {
            ReportModuleFault(m, hook, e.what());
        } catch (...) {
            ReportModuleFault(m, hook, "unknown exception");
        }
    }
}

World& World::Current() {
    if (!current_) throw MissingReferenceError("no world is running");
    return *current_;
}

// ---------------------------------------------------------------- call lists

void World::CallList::Add(Component* c, int& slot) {
    if (slot >= 0) {
        items[static_cast<size_t>(slot)].live = true;
        return;
    }
    slot = static_cast<int>(items.size());
    items.push_back({c, true});
}

void World::CallList::Park(int slot) {
    if (slot < 0) return;
    items[static_cast<size_t>(slot)].live = false;
    dirty = true;
}

void World::CallList::Remove(int& slot) {
    if (slot < 0) return;
    items[static_cast<size_t>(slot)] = {nullptr, false};
    slot = -1;
    dirty = true;
}

void World::CallList::Compact(int listIndex) {
    if (!dirty || iterating) return;
    size_t out = 0;
    for (const ListEntry& e : items) {
        if (!e.component) continue;
        if (!e.live) {
            e.component->slots_[listIndex] = -1;
            continue;
        }
        e.component->slots_[listIndex] = static_cast<int>(out);
        items[out++] = e;
    }
    items.resize(out);
    dirty = false;
}

bool World::IsLive(const Component& c) {
    return c.started_ && c.enabledState_;
}

void World::UpdateCallLists(Component& c) {
    // A component switched off keeps its entry until the next compaction, so switching it on
    // again inside a pass keeps its place and its call in that pass.
    const bool live = IsLive(c);
    for (int i = 0; i < 4; ++i) {
        if (!HasAll(c.type_->callbacks, kListBits[i])) continue;
        if (live)
            lists_[i].Add(&c, c.slots_[i]);
        else
            lists_[i].Park(c.slots_[i]);
    }
}

void World::RemoveFromCallLists(Component& c) {
    for (int i = 0; i < 4; ++i) lists_[i].Remove(c.slots_[i]);
}

template <void (Component::*Callback)()>
void World::RunCallList(int listIndex, std::string_view name) {
    CallList& list = lists_[listIndex];
    ++list.iterating;
    // One call per pass: a component that joins during the pass waits for the next one. Read by
    // index: a callback may add entries, which moves the storage.
    const size_t count = list.items.size();
    for (size_t i = 0; i < count; ++i) {
        const ListEntry e = list.items[i];
        if (e.live) Guarded(e.component, name, [c = e.component] { (c->*Callback)(); });
    }
    --list.iterating;
    list.Compact(listIndex);
}

// ---------------------------------------------------------------- objects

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

bool World::DestroyPending(const Component& c) {
    if (c.destroyPending_) return true;
    for (const GameObject* o = c.gameObject_; o; o = o->parentObject())
        if (o->destroyPending_) return true;
    return false;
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

void World::DontDestroyOnLoad(GameObject& object) {
    GameObject& top = object.transform().root().gameObject();
    if (&top != &object) Log::Warning("Keeping a child across loads keeps its whole hierarchy.");
    ForEachInTree(top, [](GameObject& o) { o.scene_ = kPersistentScene; });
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

// ---------------------------------------------------------------- scenes

void World::RootObjects(std::vector<GameObject*>& out) const {
    out.clear();
    for (const auto& o : objects_)
        if (o && !o->transform().parent()) out.push_back(o.get());
}

void World::RegisterScene(int buildIndex, std::string name, SceneBuilder builder) {
    scenes_[buildIndex] = SceneInfo{std::move(name), std::move(builder)};
}

void World::LoadScene(int buildIndex) {
    if (!scenes_.count(buildIndex)) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    pendingScene_ = buildIndex;
}

void World::LoadScene(std::string_view name) {
    for (auto& [index, info] : scenes_) {
        if (info.name == name) {
            pendingScene_ = index;
            return;
        }
    }
    Log::Error("Scene '" + std::string(name) + "' is not registered.");
}

const std::string& World::activeSceneName() const {
    static const std::string none;
    auto it = scenes_.find(activeScene_);
    return it == scenes_.end() ? none : it->second.name;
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

void World::UnloadScene(int scene) {
    DestroyRoots(scene);
    RunModules("SceneUnloaded", [](EngineModule& m) { m.SceneUnloaded(); });
}

bool World::RefusedWhileLocked(const char* call) {
    if (!locked()) return false;
    LogRepeated(0, call, LogLevel::Error,
                std::string(call) +
                    " was refused: a frame or a scene load is running (LoadScene loads after "
                    "the frame).");
    return true;
}

void World::LoadSceneNow(int buildIndex) {
    // It frees and rebuilds everything that a frame or another load is walking.
    if (RefusedWhileLocked("LoadSceneNow")) return;
    auto it = scenes_.find(buildIndex);
    if (it == scenes_.end()) {
        Log::Error("Scene with build index " + std::to_string(buildIndex) + " is not registered.");
        return;
    }
    const SceneInfo scene = it->second;  // a callback may register the scene again
    Lock lock(*this);
    // The old scene's destroy callbacks finish before the new scene is created.
    if (activeScene_ != -1) UnloadScene(activeScene_);
    activeScene_ = buildIndex;
    BeginBuild();
    try {
        if (scene.builder) scene.builder(*this);
    } catch (const std::exception& e) {
        Log::Error("Scene " + scene.name + " failed to build: " + e.what());
    } catch (...) {
        Log::Error("Scene " + scene.name + " failed to build: unknown exception");
    }
    EndBuild();
}

// ---------------------------------------------------------------- frame

void World::SetTimeScale(float scale) {
    if (!std::isfinite(scale)) {
        Log::Warning("Ignoring a time scale that is not a finite number.");
        return;
    }
    timeScale_ = scale < 0.f ? 0.f : scale;
}

bool World::Post(std::function<void()> callback) {
    return posted_->Post(std::move(callback));
}

void World::Frame(float deltaSeconds) {
    if (RefusedWhileLocked("Frame")) return;
    if (frameHold_ && frameHold_(deltaSeconds)) return;
    RunFrame(deltaSeconds);
    // 10. requested scene load
    if (pendingScene_ != -1) {
        int next = pendingScene_;
        pendingScene_ = -1;
        LoadSceneNow(next);
    }
    faults_.Sweep(unscaledTime_);
}

void World::RunFrame(float deltaSeconds) {
    Lock lock(*this);
    // NaN, infinite or negative from a bad clock: the frame takes no time.
    if (!(deltaSeconds >= 0.f) || !std::isfinite(deltaSeconds)) deltaSeconds = 0.f;
    ++frame_;
    // The clocks advance by the whole frame; only the fixed steps are capped (step 4).
    const double scaled = static_cast<double>(deltaSeconds) * timeScale_;
    unscaledDeltaTime_ = deltaSeconds;
    deltaTime_ = static_cast<float>(std::min(scaled, static_cast<double>(FLT_MAX)));
    time_ += scaled;
    unscaledTime_ += deltaSeconds;

    // 1. input
    RunModules("BeginFrame", [](EngineModule& m) { m.BeginFrame(); });

    // 2. callbacks posted from outside the loop
    posted_->TakeAll(postedRunning_);
    for (auto& cb : postedRunning_) Guarded(nullptr, "posted callback", cb);
    postedRunning_.clear();

    // 3. pending starts
    RunPendingStarts();

    // 4. fixed steps, from at most the step cap of frame time
    accumulator_ += static_cast<double>(std::min(deltaSeconds, kMaximumDeltaTime)) * timeScale_;
    constexpr double kStepSlack = 1e-6;  // a frame of 0.02 in float must still make one step
    int steps = 0;
    const int maxSteps = static_cast<int>(std::ceil(kMaximumDeltaTime / kFixedDeltaTime));
    while (accumulator_ + kStepSlack >= kFixedDeltaTime && steps < maxSteps) {
        ++steps;
        ++fixedSteps_;
        accumulator_ -= kFixedDeltaTime;
        fixedTime_ += kFixedDeltaTime;
        inFixedStep_ = true;
        RunCallList<&Component::OnFixedUpdate>(1, "OnFixedUpdate");
        RunModules("PhysicsStep", [](EngineModule& m) { m.PhysicsStep(kFixedDeltaTime); });
        RunPendingStarts();
        inFixedStep_ = false;
    }
    if (accumulator_ < 0) accumulator_ = 0;
    if (steps == maxSteps && accumulator_ >= kFixedDeltaTime) accumulator_ = 0;  // fell behind
    fixedTime_ = std::max(fixedTime_, time_ - accumulator_);

    // 5. UI events, then per-frame callbacks
    RunModules("UiEvents", [](EngineModule& m) { m.UiEvents(); });
    RunCallList<&Component::OnUpdate>(0, "OnUpdate");

    // 6. timers, then routines
    RunTimers();
    RunRoutines(false);

    // 7. animation
    RunModules("AnimationUpdate", [this](EngineModule& m) { m.AnimationUpdate(deltaTime_); });

    // 8. late callbacks, then the platform's late components
    RunCallList<&Component::OnLateUpdate>(2, "OnLateUpdate");
    RunCallList<&Component::OnPlatformLateUpdate>(3, "OnPlatformLateUpdate");

    // 9. deferred destroys, end-of-frame routines, module end of frame
    ProcessDestroys();
    RunRoutines(true);
    ProcessDestroys();
    CompactRoutines();
    RunModules("EndFrame", [](EngineModule& m) { m.EndFrame(); });
}

// ---------------------------------------------------------------- by-name calls

void World::UnknownOperation(const Component* target, std::string_view operation, const char* how,
                             const GameObject* object) {
    // A name some type lists just has no receiver here, as animation events often do.
    if (IsListedOperation(operation)) return;
    const std::string_view type = target ? std::string_view(target->type().name) : "GameObject";
    operationKey_.assign(type);
    operationKey_ += '.';
    operationKey_ += operation;
    if (warnedOperations_.contains(operationKey_)) return;
    warnedOperations_.insert(operationKey_);
    if (object)
        Log::Warning(std::string(operation) + " (sent to object '" + object->name() +
                     "') is not an operation of any component type.");
    else
        Log::Warning(how + operationKey_ + " is not an operation of any component type.");
}

bool World::CallOperation(Component& target, std::string_view operation, const MessageArg& arg) {
    const MessageEntry* entry = target.type().messages.Find(operation);
    if (!entry) {
        UnknownOperation(&target, operation, "", nullptr);
        return false;
    }
    return CallEntry(target, *entry, operation, arg);
}

bool World::CallEntry(Component& target, const MessageEntry& entry, std::string_view operation,
                      const MessageArg& arg) {
    if (static_cast<int>(arg.index()) == entry.argIndex || entry.argIndex == 0) {
        Guarded(&target, operation, [&] { entry.call(target, arg); });
        return true;
    }
    if (arg.index() != 0) {
        Log::Warning(target.type().name + "." + std::string(operation) +
                     " was called with an argument of the wrong type.");
        return true;
    }
    // No argument given: the operation gets its type's zero value.
    MessageArg zero;
    switch (entry.argIndex) {
        case 1:
            zero = false;
            break;
        case 2:
            zero = 0;
            break;
        case 3:
            zero = 0.f;
            break;
        default:
            zero = std::string();
            break;
    }
    Guarded(&target, operation, [&] { entry.call(target, zero); });
    return true;
}

bool World::SendMessage(GameObject& target, std::string_view operation, const MessageArg& arg) {
    Ref<GameObject> ref(target);
    bool any = false;
    for (size_t i = 0; i < target.components_.size() && ref; ++i) {
        // Disabled components receive messages too, as animation events expect.
        Component& c = *target.components_[i];
        if (const MessageEntry* entry = c.type().messages.Find(operation))
            any = CallEntry(c, *entry, operation, arg) || any;
    }
    if (!any) UnknownOperation(nullptr, operation, "", &target);
    return any;
}

void World::ReportFault(const Component* who, std::string_view callback, const char* what) {
    std::string where = who ? who->type().name : std::string("engine");
    const std::string line = "Exception in " + where + "." + std::string(callback) + ": " + what;
    // A fault that comes back every step is logged once, then counted.
    faults_.Report(who ? who->id() : 0, line, LogLevel::Error, line, unscaledTime_);
}

void World::ReportModuleFault(const EngineModule& module, std::string_view hook, const char* what) {
    const std::string where = ReadableTypeName(typeid(module).name());
    const std::string line = "Exception in " + where + "." + std::string(hook) + ": " + what;
    faults_.Report(0, line, LogLevel::Error, line, unscaledTime_);
}

void World::LogRepeated(uint64_t object, std::string_view where, LogLevel level,
                        std::string_view text) {
    faults_.Report(object, where, level, text, unscaledTime_);
}

// ---------------------------------------------------------------- timers

void World::AddTimer(Component& owner, std::string_view name, float delay, float repeat) {
    const MessageEntry* entry = owner.type().messages.Find(name);
    if (!entry) {
        UnknownOperation(&owner, name, "Invoke: ", nullptr);
        return;
    }
    Timer t{time_ + std::max(0.f, delay),
            ++timerSeq_,
            frame_,
            Ref<Component>(owner),
            entry,
            std::string(name),
            repeat};
    InsertTimer(std::move(t));
}

void World::CancelTimers(const Component& owner, std::string_view name, bool all) {
    for (auto* list : {&timers_, &firing_})
        for (auto& t : *list)
            if (t.owner.Get() == &owner && (all || t.name == name)) t.cancelled = true;
}

bool World::HasTimer(const Component& owner, std::string_view name) const {
    for (auto& t : timers_)
        if (!t.cancelled && t.owner.Get() == &owner && t.name == name) return true;
    return false;
}

void World::RunTimers() {
    // Fire what is due, in due order; a timer set in this frame waits for the next one.
    firing_.clear();
    size_t kept = 0;
    for (size_t i = 0; i < timers_.size(); ++i) {
        Timer& t = timers_[i];
        if (t.cancelled || !t.owner) continue;
        if (t.due <= time_ + 1e-9 && t.setFrame < frame_) {
            firing_.push_back(std::move(t));
        } else {
            // A self-move would empty a long name.
            if (kept != i) timers_[kept] = std::move(t);
            ++kept;
        }
    }
    timers_.resize(kept);
    for (size_t i = 0; i < firing_.size(); ++i) {
        if (firing_[i].cancelled) continue;  // cancelled by an earlier timer of this pass
        Component* c = firing_[i].owner.Get();
        if (!c) continue;
        if (firing_[i].repeat > 0.f) {
            Timer again = firing_[i];
            again.due += again.repeat;
            again.seq = ++timerSeq_;
            again.setFrame = frame_;
            InsertTimer(std::move(again));
        }
        const std::string name = firing_[i].name;  // firing_ may move while the operation runs
        CallOperation(*c, name, MessageArg{});
    }
    firing_.clear();
}

void World::InsertTimer(Timer t) {
    auto pos =
        std::upper_bound(timers_.begin(), timers_.end(), t, [](const Timer& a, const Timer& b) {
            return a.due < b.due || (a.due == b.due && a.seq < b.seq);
        });
    timers_.insert(pos, std::move(t));
}

// ---------------------------------------------------------------- routines

void Routine::promise_type::unhandled_exception() {
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    if (World* w = World::TryCurrent())
        w->ReportFault(state ? state->owner : nullptr, "routine", what.c_str());
}

void detail::SetWait(RoutineState& state, WaitKind kind, double seconds,
                     std::function<bool()> pred) {
    World& w = World::Current();
    if (std::isnan(seconds)) {
        Log::Warning("A routine waited NaN seconds; it goes on next frame.");
        seconds = 0;
    }
    state.wait = kind;
    state.setFrame = w.frame_;
    state.predicate = std::move(pred);
    if (kind == WaitKind::ScaledSeconds) state.until = w.time_ + seconds;
    if (kind == WaitKind::RealSeconds) state.until = w.unscaledTime_ + seconds;
}

RoutineHandle World::StartRoutine(Component& owner, Routine routine) {
    auto h = routine.Release();
    if (!h) return {};
    if (!owner.gameObject_->activeInHierarchy()) {
        Log::Warning("Routine of " + owner.type().name +
                     " could not start: its object is inactive.");
        h.destroy();
        return {};
    }
    auto state = std::make_unique<RoutineState>();
    state->id = ++routineSeq_;
    state->handle = h;
    state->owner = &owner;
    state->ownerRef = Ref<Component>(owner);
    h.promise().state = state.get();
    RoutineState& r = *state;
    owner.routines_.push_back(&r);
    routines_.push_back(std::move(state));
    ResumeRoutine(r);
    return RoutineHandle(r.id);
}

void World::ResumeRoutine(RoutineState& r) {
    r.wait = WaitKind::Nothing;
    r.predicate = nullptr;
    r.running = true;
    r.handle.resume();
    r.running = false;
    if (r.handle.done()) r.done = true;
    if (r.done || r.stopped) StopRoutine(r);
}

void World::StopRoutine(RoutineState& r) {
    r.stopped = true;
    if (r.running) return;  // freed once it suspends
    if (Component* owner = r.ownerRef.Get()) std::erase(owner->routines_, &r);
    r.owner = nullptr;
    if (r.handle) {
        r.handle.destroy();
        r.handle = {};
    }
}

void World::StopRoutinesOf(Component& c) {
    auto list = c.routines_;
    for (RoutineState* r : list) StopRoutine(*r);
}

void World::RunRoutines(bool endOfFrame) {
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& r = *routines_[i];
        if (r.stopped || r.done || !r.handle) continue;
        if (!r.ownerRef) {
            StopRoutine(r);
            continue;
        }
        bool ready = false;
        if (endOfFrame) {
            ready = r.wait == WaitKind::EndOfFrame;
        } else if (r.setFrame < frame_) {
            switch (r.wait) {
                case WaitKind::ScaledSeconds:
                    ready = time_ + 1e-9 >= r.until;
                    break;
                case WaitKind::RealSeconds:
                    ready = unscaledTime_ + 1e-9 >= r.until;
                    break;
                case WaitKind::NextFrame:
                    ready = true;
                    break;
                case WaitKind::Until: {
                    bool threw = true;
                    // Running while it checks: a condition that stops its routine (or switches
                    // its object off) may still read the routine's locals until it returns.
                    r.running = true;
                    Guarded(r.owner, "routine condition", [&] {
                        ready = !r.predicate || r.predicate();
                        threw = false;
                    });
                    r.running = false;
                    // A condition that throws would throw again every frame: it ends here.
                    if (threw) r.stopped = true;
                    // The condition may have stopped this routine or switched its object off.
                    if (r.stopped || !r.handle) {
                        ready = false;
                        StopRoutine(r);
                    }
                    break;
                }
                default:
                    break;
            }
        }
        if (ready) ResumeRoutine(r);
    }
}

void World::CompactRoutines() {
    std::erase_if(routines_, [](const std::unique_ptr<RoutineState>& r) {
        return (r->stopped || r->done) && !r->running && !r->handle;
    });
}

}  // namespace platform
