// The frame loop: its steps in order, the fixed steps, time, and the call lists each step walks.
#include "platform/core/World.hpp"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>

#include "platform/core/Log.hpp"
#include "platform/core/WorldInternal.hpp"

namespace platform {

namespace {

constexpr CallbackBits kListBits[4] = {CallbackBits::kUpdate, CallbackBits::kFixedUpdate,
                                       CallbackBits::kLateUpdate,
                                       CallbackBits::kPlatformLateUpdate};

}  // namespace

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

bool World::RefusedWhileLocked(const char* call) {
    if (!locked()) return false;
    LogRepeated(0, call, LogLevel::Error,
                std::string(call) +
                    " was refused: a frame or a scene load is running (LoadScene loads after "
                    "the frame).");
    return true;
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

}  // namespace platform
