// Routines: starting, resuming and stopping the coroutines components own, and their waits.
#include "platform/core/World.hpp"

#include <cmath>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Log.hpp"

namespace platform {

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
