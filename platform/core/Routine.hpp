// Resumable routines as C++20 coroutines, owned by a component and resumed by the world.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>

#include "platform/core/Ref.hpp"

namespace platform {

class Component;

// No `None`: X11, which the window brings in, defines it as a macro.
enum class WaitKind { Nothing, ScaledSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

// What a suspended routine waits for; owned by the world.
struct RoutineState {
    uint64_t id = 0;
    std::coroutine_handle<> handle;
    Component* owner = nullptr;
    Ref<Component> ownerRef;
    WaitKind wait = WaitKind::Nothing;
    double until = 0;       // time for the seconds waits
    uint64_t setFrame = 0;  // frame the wait was set in; resumed no earlier than the next
    std::function<bool()> predicate;
    bool running = false;
    bool stopped = false;
    bool done = false;
};

class Routine {
  public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&&) = delete;
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    std::coroutine_handle<promise_type> Release() {
        auto h = handle_;
        handle_ = {};
        return h;
    }

  private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
void SetWait(RoutineState& state, WaitKind kind, double seconds, std::function<bool()> pred);
template <WaitKind K>
struct WaitAwaiter {
    double seconds = 0;
    std::function<bool()> predicate;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        SetWait(*h.promise().state, K, seconds, std::move(predicate));
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Scaled game time.
struct WaitForSeconds : detail::WaitAwaiter<WaitKind::ScaledSeconds> {
    explicit WaitForSeconds(double s) { seconds = s; }
};
// Unscaled real time (still the frame time the front end supplies).
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitKind::RealSeconds> {
    explicit WaitForSecondsRealtime(double s) { seconds = s; }
};
struct NextFrame : detail::WaitAwaiter<WaitKind::NextFrame> {};
struct EndOfFrame : detail::WaitAwaiter<WaitKind::EndOfFrame> {};
struct WaitUntil : detail::WaitAwaiter<WaitKind::Until> {
    explicit WaitUntil(std::function<bool()> p) { predicate = std::move(p); }
};

}  // namespace platform
