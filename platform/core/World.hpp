// The engine: owns objects and scenes, and runs the frame loop, starts, timers, routines and
// destroys.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/core/CreationOrderList.hpp"
#include "platform/core/EngineModule.hpp"
#include "platform/core/GameObject.hpp"
#include "platform/core/Log.hpp"
#include "platform/core/PostQueue.hpp"
#include "platform/core/RepeatedFault.hpp"
#include "platform/core/Routine.hpp"

namespace platform {

// A template makes an object tree; the root arrives named after the template.
struct Template {
    std::string name;
    std::function<void(GameObject& root)> build;
};

using SceneBuilder = std::function<void(World&)>;

namespace detail {
size_t NextModuleSlot();
// A small number per module type, handed out on first use.
template <class M>
struct ModuleSlot {
    static size_t Id() {
        static const size_t id = NextModuleSlot();
        return id;
    }
};
}  // namespace detail

// Its members are defined by concern in platform/core/World*.cpp: objects and indexes,
// lifecycle, frame and call lists, destroys, scenes, by-name calls, timers, routines.
class World {
  public:
    static constexpr float kFixedDeltaTime = 0.02f;
    // The step cap: a longer frame runs the fixed steps of this much frame time only.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static World* TryCurrent() { return current_; }

    // --- objects ---
    // A live empty object (inside a template or scene build it joins that build instead).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);
    Ref<GameObject> Instantiate(const Template& t, Transform* parent = nullptr);
    Ref<GameObject> Instantiate(const Template& t, const glm::vec3& position,
                                const glm::quat& rotation, Transform* parent = nullptr);
    // Deferred to the end of the frame; a delay counts scaled seconds.
    void Destroy(Object& target, float delaySeconds = 0.f);
    void Destroy(const Ref<GameObject>& target, float delaySeconds = 0.f);
    void DontDestroyOnLoad(GameObject& object);

    // Active objects only, in creation order.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    void FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) const;
    // The first object made that is active and has a T (or a class derived from it); that
    // object's first such component.
    template <class T>
    T* FindObjectOfType() const {
        GameObject* o = FirstObjectWith(
            typeid(T), [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
        return o ? o->GetComponent<T>() : nullptr;
    }
    size_t objectCount() const { return liveObjects_; }
    // Objects without a parent (active or not), by slot; for front ends that draw the hierarchy.
    void RootObjects(std::vector<GameObject*>& out) const;

    // --- scenes ---
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    void LoadScene(int buildIndex);  // after the current frame
    void LoadScene(std::string_view name);
    // Outside a frame only (start-up, tests): refused with an error line while locked.
    void LoadSceneNow(int buildIndex);
    int activeSceneIndex() const { return activeScene_; }
    const std::string& activeSceneName() const;
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    // The lowest build index registered (-1: none), where a front end starts.
    int firstSceneIndex() const { return scenes_.empty() ? -1 : scenes_.begin()->first; }
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // --- frame ---
    void Frame(float deltaSeconds);  // refused while locked (called from inside a frame)
    // Something covering the whole game (a full-screen ad) takes each supplied frame time while
    // it returns true, and that frame does not run: game time and every step stand still.
    void SetFrameHold(std::function<bool(float deltaSeconds)> hold) {
        frameHold_ = std::move(hold);
    }
    // True while a frame (steps 1 to 9) or a scene load runs: calls that free or rebuild what
    // those walk are refused then.
    bool locked() const { return lockDepth_ > 0; }
    // Posts a callback from any thread; it runs on the main loop in step 2 of the next frame.
    // Refused (false, counted by the queue) once the world shuts down; what is pending then is
    // dropped. Threads that may outlive the world post through postQueue(), never through it.
    bool Post(std::function<void()> callback);
    const std::shared_ptr<PostQueue>& postQueue() const { return posted_; }

    float deltaTime() const { return inFixedStep_ ? kFixedDeltaTime : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }  // sum of the frame times
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale);  // negative reads as 0; not finite: ignored
    uint64_t frameCount() const { return frame_; }
    bool inFixedStep() const { return inFixedStep_; }
    // Physics steps begun so far; inside a step, that step's own number (from 1).
    uint64_t fixedStepCount() const { return fixedSteps_; }

    // --- modules ---
    // Each module type has its own slot, so the hot lookups (the screen size, physics) are an
    // index, not a hash of the type's name.
    template <class M>
    M& Module() {
        const size_t id = detail::ModuleSlot<M>::Id();
        if (id < moduleSlots_.size() && moduleSlots_[id]) return static_cast<M&>(*moduleSlots_[id]);
        auto owned = std::make_unique<M>(*this);
        M& ref = *owned;
        if (id >= moduleSlots_.size()) moduleSlots_.resize(id + 1, nullptr);
        moduleSlots_[id] = owned.get();
        modules_.push_back(std::move(owned));
        return ref;
    }
    template <class M>
    M* FindModule() const {
        const size_t id = detail::ModuleSlot<M>::Id();
        return id < moduleSlots_.size() ? static_cast<M*>(moduleSlots_[id]) : nullptr;
    }

    // --- by-name calls ---
    // By-name rule (messages, operations, timers, animation events, UI bindings): a name that no
    // component type lists warns once per type and name; a listed name with no receiver on the
    // target is silent.
    // Calls the operation on every component of the object that lists it; true if any did.
    bool SendMessage(GameObject& target, std::string_view operation, const MessageArg& arg = {});
    bool CallOperation(Component& target, std::string_view operation, const MessageArg& arg = {});

    // Runs a callback of a component inside the guard: exceptions are logged, never escape.
    template <class F>
    void Guarded(const Component* who, std::string_view callback, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            ReportFault(who, callback, e.what());
        } catch (...) {
            ReportFault(who, callback, "unknown exception");
        }
    }
    void ReportFault(const Component* who, std::string_view callback, const char* what);
    void ReportModuleFault(const EngineModule& module, std::string_view hook, const char* what);
    // Logs a line that may come back every step once, then a count once a second (unscaled);
    // `where` with `object` names the source.
    void LogRepeated(uint64_t object, std::string_view where, LogLevel level,
                     std::string_view text);

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;
    friend void detail::SetWait(RoutineState&, WaitKind, double, std::function<bool()>);

    // A component's entry carries its liveness (started and enabled), so a pass reads only the
    // list: the components' own flags stay out of the loop.
    struct ListEntry {
        Component* component;  // null once freed
        bool live;
    };
    struct CallList {
        std::vector<ListEntry> items;
        int iterating = 0;
        bool dirty = false;
        void Add(Component* c, int& slot);  // joins, or goes live again in its old place
        void Park(int slot);                // switched off: skipped, dropped at the next compaction
        void Remove(int& slot);             // freed: cleared at once
        void Compact(int listIndex);
    };
    struct Timer {
        double due;
        uint64_t seq;
        uint64_t setFrame;
        Ref<Component> owner;
        const MessageEntry* entry;
        std::string name;
        float repeat;  // <= 0: once
        bool cancelled = false;
    };
    struct DelayedDestroy {
        double due;
        uint64_t seq;  // equal due times go in the order they were asked for
        std::shared_ptr<LifeBlock> target;
    };
    // Components of one exact class, by their object's creation order.
    struct TypeEntry {
        const ComponentType* type;
        CreationOrderList<Component> components;
    };
    // The exact classes a find for one type matches; classes met while none of theirs was alive
    // wait in `unknown` until one can be asked.
    struct TypeMatch {
        std::vector<uint32_t> matched;
        std::vector<uint32_t> unknown;
        uint32_t seen = 0;
    };
    struct SceneInfo {
        std::string name;
        SceneBuilder builder;
    };

    // Lifecycle machinery.
    void RegisterObject(std::unique_ptr<GameObject> o);
    void ComponentAttached(Component& c);
    void ActivateBatch(const std::vector<GameObject*>& roots);
    void CreateComponent(Component& c);
    void EnableComponentsOf(const Ref<GameObject>& object, bool createMissing);
    void EnableComponent(Component& c);
    void DisableComponent(Component& c);
    void QueueStart(Component& c);
    void RunPendingStarts();
    void HierarchyActivated(GameObject& root);
    void HierarchyDeactivated(GameObject& root);
    static bool IsLive(const Component& c);
    void UpdateCallLists(Component& c);
    void RemoveFromCallLists(Component& c);
    template <void (Component::*Callback)()>
    void RunCallList(int listIndex, std::string_view name);
    void ProcessDestroys();
    void FreeObject(GameObject& o);
    void FreeComponent(Component& c);
    void TagChanged(GameObject& o, const std::string& oldTag);
    void IndexComponent(Component& c);
    void UnindexComponent(Component& c);
    GameObject* FirstObjectWith(const std::type_info& wanted, bool (*isA)(const Component&)) const;
    void UnloadScene(int scene);
    void DestroyRoots(int scene);
    void FreeTree(GameObject& root, std::vector<GameObject*>& tree);
    static bool DestroyPending(const Component& c);
    void BeginBuild();
    void EndBuild();

    // Timers and routines.
    void AddTimer(Component& owner, std::string_view name, float delay, float repeat);
    void CancelTimers(const Component& owner, std::string_view name, bool all);
    bool HasTimer(const Component& owner, std::string_view name) const;
    void RunTimers();
    void InsertTimer(Timer t);
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void ResumeRoutine(RoutineState& r);
    void StopRoutine(RoutineState& r);
    void StopRoutinesOf(Component& c);
    void RunRoutines(bool endOfFrame);
    void CompactRoutines();

    struct Lock {
        explicit Lock(World& w) : world(w) { ++world.lockDepth_; }
        ~Lock() { --world.lockDepth_; }
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;
        World& world;
    };
    bool RefusedWhileLocked(const char* call);
    void RunFrame(float deltaSeconds);
    template <class F>
    void RunModules(const char* hook, F&& f);

    bool CallEntry(Component& target, const MessageEntry& entry, std::string_view operation,
                   const MessageArg& arg);
    // Applies the by-name rule to a name the target (a component, else an object) lacks.
    void UnknownOperation(const Component* target, std::string_view operation, const char* how,
                          const GameObject* object);

    static World* current_;

    std::vector<std::unique_ptr<GameObject>> objects_;  // by slot, empty when freed
    size_t liveObjects_ = 0;
    std::vector<uint32_t> freeSlots_;
    std::unordered_map<std::string, CreationOrderList<GameObject>, StringHash, std::equal_to<>>
        tags_;
    std::vector<TypeEntry> types_;
    std::unordered_map<const ComponentType*, uint32_t> typeIndex_;
    // By the address of the wanted type's info: cheaper to hash than its name, and a duplicate
    // (from another shared library) would only cost a second entry.
    mutable std::unordered_map<const std::type_info*, TypeMatch> typeMatches_;

    CallList lists_[4];
    std::deque<Ref<Component>> startQueue_;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Object>> destroyBatch_;  // kept for its capacity
    int destroyDepth_ = 0;
    std::vector<GameObject*> freeTree_;  // FreeObject's lists, kept for their capacity
    std::vector<Ref<Component>> freeParts_;
    bool freeing_ = false;
    std::vector<DelayedDestroy> delayedDestroys_;  // a min-heap by (due, seq)
    uint64_t delayedSeq_ = 0;
    size_t delayedSweepAt_ = 64;

    std::vector<Timer> timers_;  // sorted by due time, then by order of setting
    std::vector<Timer> firing_;
    uint64_t timerSeq_ = 0;
    std::unordered_set<std::string, StringHash, std::equal_to<>> warnedOperations_;
    std::string operationKey_;  // reused: a repeated unknown name allocates nothing

    std::vector<std::unique_ptr<RoutineState>> routines_;
    uint64_t routineSeq_ = 0;

    std::map<int, SceneInfo> scenes_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    bool quitRequested_ = false;
    std::function<bool(float)> frameHold_;

    int buildDepth_ = 0;
    std::vector<GameObject*> buildRoots_;

    std::shared_ptr<PostQueue> posted_ = std::make_shared<PostQueue>();
    std::vector<std::function<void()>> postedRunning_;

    RepeatedFault faults_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::vector<EngineModule*> moduleSlots_;  // by module type's slot; null: not made yet

    uint64_t frame_ = 0, fixedSteps_ = 0;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, accumulator_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1.f;
    bool inFixedStep_ = false;
    int lockDepth_ = 0;
};

// Shorthands on the current world, as game code calls them.
inline Ref<GameObject> Instantiate(const Template& t, Transform* parent = nullptr) {
    return World::Current().Instantiate(t, parent);
}
inline Ref<GameObject> Instantiate(const Template& t, const glm::vec3& p, const glm::quat& r,
                                   Transform* parent = nullptr) {
    return World::Current().Instantiate(t, p, r, parent);
}
inline void Destroy(Object& target, float delay = 0.f) {
    World::Current().Destroy(target, delay);
}
inline void Destroy(const Ref<GameObject>& target, float delay = 0.f) {
    World::Current().Destroy(target, delay);
}
inline void DontDestroyOnLoad(GameObject& o) {
    World::Current().DontDestroyOnLoad(o);
}

}  // namespace platform
