// Awaitable results of asynchronous work (web requests), resumed on the main loop; a failure
// passes to whoever awaits the task, and one nobody awaits is logged.
#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

#include "platform/core/Routine.hpp"

namespace platform {

// Thrown to whoever awaits a task whose work was dropped unfinished (its owner went away, or the
// world shut down).
class TaskAbandoned : public std::runtime_error {
  public:
    TaskAbandoned() : std::runtime_error("The awaited work was dropped before it finished.") {}
};

template <class T>
class Task;
template <class T>
class TaskSource;

namespace detail {

// The text of a failure, for log lines.
std::string DescribeFailure(const std::exception_ptr& error);
// "A task failed and nothing awaited it: ..." (an error line).
void LogUnobservedTaskFailure(const std::exception_ptr& error);

struct TaskCoreBase {
    bool done = false;
    bool abandoned = false;  // the producer went away unfinished
    bool observed = false;   // someone awaited the task or read its outcome
    bool taken = false;      // an await moved the result out
    std::exception_ptr error;
    // A task coroutine suspended on this task. Owned by the producer: resumed on completion,
    // destroyed (with its own awaiters after it) when the producer is dropped unfinished.
    std::coroutine_handle<> continuation;

    TaskCoreBase() = default;
    TaskCoreBase(const TaskCoreBase&) = delete;
    TaskCoreBase& operator=(const TaskCoreBase&) = delete;
    ~TaskCoreBase() {
        if (error && !observed) LogUnobservedTaskFailure(error);
    }

    // Producer side: the outcome is in; the awaiting coroutine goes on now.
    void Finish() {
        done = true;
        if (auto c = std::exchange(continuation, {})) c.resume();
    }
    void Abandon() {
        if (done) return;
        abandoned = true;
        if (auto c = std::exchange(continuation, {})) c.destroy();
    }
};

template <class T>
struct TaskCore : TaskCoreBase {
    std::optional<T> value;
};
template <>
struct TaskCore<void> : TaskCoreBase {};

template <class T>
struct TaskPromise;

template <class T>
struct TaskPromiseBase {
    std::shared_ptr<TaskCore<T>> core = std::make_shared<TaskCore<T>>();

    TaskPromiseBase() = default;
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;
    // A frame freed before its end (what it awaited was dropped) abandons its own task.
    ~TaskPromiseBase() { core->Abandon(); }

    // Runs at once, like any asynchronous operation: the request is sent before the call returns.
    std::suspend_never initial_suspend() noexcept { return {}; }

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class P>
        void await_suspend(std::coroutine_handle<P> self) noexcept {
            // Keep the outcome alive past the frame, free the frame, then hand on.
            std::shared_ptr<TaskCore<T>> keep = self.promise().core;
            keep->done = true;
            const std::coroutine_handle<> next = std::exchange(keep->continuation, {});
            self.destroy();
            if (next) next.resume();
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { core->error = std::current_exception(); }
};

template <class T>
struct TaskPromise : TaskPromiseBase<T> {
    Task<T> get_return_object();
    template <class U = T>
    requires std::convertible_to<U&&, T>
    void return_value(U&& v) { this->core->value.emplace(std::forward<U>(v)); }
};
template <>
struct TaskPromise<void> : TaskPromiseBase<void> {
    Task<void> get_return_object();
    void return_void() noexcept {}
};

}  // namespace detail

// The result of asynchronous work: `co_await` it from a task coroutine (it goes on when the work
// completes, on the main loop) or from a routine (it goes on in the routines' step of that
// frame). A task is awaited once. Failures come out of the `co_await` as the exception thrown.
template <class T>
class [[nodiscard]] Task {
  public:
    using promise_type = detail::TaskPromise<T>;

    Task() = default;  // an empty task: awaiting it fails with TaskAbandoned
    Task(Task&&) noexcept = default;
    Task& operator=(Task&&) noexcept = default;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    template <class U = T>
    requires(!std::is_void_v<U>) static Task FromResult(U value) {
        Task t(std::make_shared<detail::TaskCore<T>>());
        t.core_->value.emplace(std::move(value));
        t.core_->done = true;
        return t;
    }
    static Task FromException(std::exception_ptr error) {
        Task t(std::make_shared<detail::TaskCore<T>>());
        t.core_->error = std::move(error);
        t.core_->done = true;
        return t;
    }

    bool valid() const { return core_ != nullptr; }
    bool IsCompleted() const { return core_ && core_->done; }
    bool IsFaulted() const { return core_ && core_->done && core_->error; }
    bool IsAbandoned() const { return !core_ || core_->abandoned; }
    // The failure's text once it failed ("" otherwise); reading it counts as handling it.
    std::string Error() const {
        if (!IsFaulted()) return {};
        core_->observed = true;
        return detail::DescribeFailure(core_->error);
    }
    // The result of a completed task; rethrows its failure. Not for a task still running, nor
    // for one whose result an await took.
    template <class U = T>
    requires(!std::is_void_v<U>) const U& Result() const {
        Check();
        if (core_->taken) throw std::logic_error("The task's result was taken by its await.");
        return *core_->value;
    }

    // --- awaiting ---
    bool await_ready() const noexcept { return !core_ || core_->done || core_->abandoned; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> routine) {
        // A routine waits in the world's routine step, polled, so a routine stopped meanwhile
        // is simply never resumed.
        std::shared_ptr<detail::TaskCoreBase> core = core_;
        detail::SetWait(*routine.promise().state, WaitKind::Until, 0,
                        [core] { return core->done || core->abandoned; });
    }
    template <class P>
    void await_suspend(std::coroutine_handle<P> awaiting) {
        if (core_->continuation) throw std::logic_error("A task is awaited once.");
        core_->continuation = awaiting;
    }
    T await_resume() {
        Check();
        if constexpr (!std::is_void_v<T>) {
            // A second await would get what the first left behind: refuse it.
            if (std::exchange(core_->taken, true))
                throw std::logic_error("A task is awaited once.");
            return std::move(*core_->value);
        }
    }

  private:
    friend struct detail::TaskPromise<T>;
    friend class TaskSource<T>;
    explicit Task(std::shared_ptr<detail::TaskCore<T>> core) : core_(std::move(core)) {}
    void Check() const {
        if (!core_) throw TaskAbandoned();
        core_->observed = true;
        if (core_->error) std::rethrow_exception(core_->error);
        if (!core_->done) {
            if (core_->abandoned) throw TaskAbandoned();
            throw std::logic_error("The task has not completed yet.");
        }
    }

    std::shared_ptr<detail::TaskCore<T>> core_;
};

// The producing end of a task that is not a coroutine (a web request in flight): complete it
// once; dropping it unfinished abandons the task.
template <class T>
class TaskSource {
  public:
    TaskSource() : core_(std::make_shared<detail::TaskCore<T>>()) {}
    TaskSource(TaskSource&&) noexcept = default;
    TaskSource& operator=(TaskSource&& other) noexcept {
        if (this != &other) {
            Drop();
            core_ = std::move(other.core_);
        }
        return *this;
    }
    TaskSource(const TaskSource&) = delete;
    TaskSource& operator=(const TaskSource&) = delete;
    ~TaskSource() { Drop(); }

    Task<T> GetTask() const { return Task<T>(core_); }
    bool completed() const { return !core_ || core_->done; }

    template <class U = T>
    requires(!std::is_void_v<U>) void SetResult(U value) {
        if (completed()) return;
        core_->value.emplace(std::move(value));
        Complete();
    }
    void SetResult() requires std::is_void_v<T> {
        if (!completed()) Complete();
    }
    void SetException(std::exception_ptr error) {
        if (completed()) return;
        core_->error = std::move(error);
        Complete();
    }

  private:
    void Complete() {
        // The awaiting code may free this source: keep the core for the hand-on.
        std::shared_ptr<detail::TaskCore<T>> keep = core_;
        keep->Finish();
    }
    void Drop() {
        if (core_) {
            std::shared_ptr<detail::TaskCore<T>> keep = std::move(core_);
            keep->Abandon();
        }
    }

    std::shared_ptr<detail::TaskCore<T>> core_;
};

namespace detail {
template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->core);
}
inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(this->core);
}
}  // namespace detail

}  // namespace platform
