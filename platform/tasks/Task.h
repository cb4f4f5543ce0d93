#pragma once

#include "platform/tasks/Forward.h"
#include "platform/tasks/TaskCanceledException.h"
#include "platform/tasks/detail/TaskState.h"

#include <chrono>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Platform {

namespace Detail {

template <class T>
struct TaskValue {
    using Type = T;
    static constexpr bool IsTask = false;
};
template <class T>
struct TaskValue<Task<T>> {
    using Type = T;
    static constexpr bool IsTask = true;
};

// What Run and ContinueWith return for a function returning R: Task<R>, and Task<X> when R is Task<X>.
template <class R>
using UnwrappedTask = Task<typename TaskValue<std::remove_cvref_t<R>>::Type>;

template <class T>
class TaskPromise;

// Whether a coroutine's first parameter (the object, for a member function) is owned by shared_ptrs.
template <class Self>
concept SharedOwned = requires(Self& self) { self.weak_from_this(); };

template <class T>
class TaskAwaiter {
public:
    explicit TaskAwaiter(std::shared_ptr<TaskState<T>> state) noexcept : state_(std::move(state)) {}

    bool await_ready() const noexcept { return state_->IsCompleted(); }

    // NOTE: once the continuation is registered, the completing thread may resume (and even finish and
    // destroy) the awaiting frame, this awaiter included, before TryAddContinuation has returned here; so
    // nothing after it touches a member, and a local reference keeps the state alive until the call is out.
    bool await_suspend(std::coroutine_handle<> awaiting) {
        auto state = state_;
        return state->TryAddContinuation(awaiting, ResumeContext::Current());
    }

    T await_resume() const {
        state_->ThrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return state_->Value();
    }

private:
    std::shared_ptr<TaskState<T>> state_;
};

// Suspends until the task has completed, whatever the outcome, and resumes on a worker.
class CompletionOnWorkerAwaiter {
public:
    explicit CompletionOnWorkerAwaiter(std::shared_ptr<TaskStateBase> state) noexcept : state_(std::move(state)) {}

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        auto state = state_; // as in TaskAwaiter
        if (!state->TryAddContinuation(awaiting, ResumeContext::Worker()))
            PostToWorker(OwnedHandle(awaiting));
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<TaskStateBase> state_;
};

// Moves the coroutine onto a worker.
struct SwitchToWorker {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) { PostToWorker(OwnedHandle(awaiting)); }
    void await_resume() const noexcept {}
};

template <class T>
class TaskPromiseBase {
public:
    TaskPromiseBase() : state_(std::make_shared<TaskState<T>>()) {}
    // NOTE: a member coroutine of an object owned by a shared_ptr (a page, a view) keeps the object alive
    // from its start until its frame is destroyed, so `this` stays valid across every co_await of the body.
    template <class Self, class... Args>
        requires SharedOwned<Self>
    explicit TaskPromiseBase(Self& self, Args&...)
        : state_(std::make_shared<TaskState<T>>()), owner_(self.weak_from_this().lock()) {}
    TaskPromiseBase(const TaskPromiseBase&) = delete;
    TaskPromiseBase& operator=(const TaskPromiseBase&) = delete;

    // A frame destroyed before it finished (its resumption was dropped) ends its task canceled, so that
    // nobody waits on it forever.
    ~TaskPromiseBase() {
        if (!state_)
            return;
        try {
            state_->TrySetCanceled();
        } catch (...) {
            // Only an allocation failure while queueing continuations; they are destroyed with the vector.
        }
    }

    // Hot: the body runs at once, on the caller's thread, up to its first suspension.
    std::suspend_never initial_suspend() const noexcept { return {}; }

    void unhandled_exception() noexcept {
        error_ = std::current_exception();
        try {
            throw;
        } catch (const TaskCanceledException&) {
            canceled_ = true;
        } catch (...) {
        }
    }

    // NOTE: the frame destroys itself at its final suspension and only then publishes the outcome. Nobody
    // who sees the task completed can therefore find the frame (its locals, its parameters) still alive,
    // and no other thread can resume or destroy it: the Task objects share the state, never the frame.
    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            auto state = std::move(self.promise().state_);
            auto error = std::move(self.promise().error_);
            auto canceled = self.promise().canceled_;
            auto value = self.promise().TakeValue();
            self.destroy();
            // From here on only locals: the awaiter lived in the frame.
            try {
                if (canceled)
                    state->TrySetCanceled(std::move(error));
                else if (error)
                    state->TrySetException(std::move(error));
                else if constexpr (std::is_void_v<T>)
                    state->TrySetResult();
                else
                    state->TrySetResult(std::move(*value));
            } catch (...) {
                // Only an allocation failure while queueing continuations can land here.
                state->TrySetException(std::current_exception());
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

protected:
    std::shared_ptr<TaskState<T>> state_;
    std::exception_ptr error_;
    bool canceled_ = false;
    std::shared_ptr<const void> owner_;
};

template <class T>
class TaskPromise final : public TaskPromiseBase<T> {
public:
    using TaskPromiseBase<T>::TaskPromiseBase;
    Task<T> get_return_object();

    void return_value(T value) { value_.emplace(std::move(value)); }

    std::optional<T> TakeValue() { return std::move(value_); }

private:
    std::optional<T> value_;
};

template <>
class TaskPromise<void> final : public TaskPromiseBase<void> {
public:
    using TaskPromiseBase<void>::TaskPromiseBase;
    Task<void> get_return_object();
    void return_void() noexcept {}
    std::optional<int> TakeValue() noexcept { return std::nullopt; }
};

template <class R, class F>
Task<R> InvokeOnWorker(F fn);

Task<void> MakeDelay(std::chrono::milliseconds delay);

} // namespace Detail

// A hot task: the work starts when the task is created. Copies share one state, so a task may be awaited any
// number of times, from several places and threads; each awaiter gets the value (a copy), or the exception
// rethrown, or a TaskCanceledException. co_await on a task that has already completed does not suspend;
// otherwise the awaiting coroutine resumes on the UI thread when it awaited there (posted through the main
// dispatcher, after the current step), and on a worker when it awaited anywhere else.
//
// A coroutine returning Task<T> ends faulted when an exception escapes it, canceled when that exception is
// a TaskCanceledException.
//
// A coroutine lambda must not capture: the lambda object dies when the call returns, before the body resumes.
// Pass what the body needs as parameters (they are copied into the frame).
//
// In a coroutine, await a named local, never a temporary:
//
//     const auto reply = client->GetAsync(path);
//     const auto response = co_await reply;
//
// NOTE: g++ 12 destroys some temporaries of a full-expression that holds a co_await twice, at every
// optimisation level: an object built in place from braces or a lambda (a closure's captures, an aggregate),
// also when it is only an argument of the awaited call, as in `co_await Task<>::Run([page] { ... })`; the
// captured shared_ptr is then released twice. A task or string returned by a call is spared, but one form is
// easier to keep than a list of what is spared, and the named local's initializer holds no co_await, so its
// temporaries die once. (clang is not affected.)
template <class T>
class [[nodiscard]] Task {
public:
    using promise_type = Detail::TaskPromise<T>;
    using ValueType = T;

    // An empty task, only good for assigning a real one later.
    Task() = default;

    bool IsCompleted() const { return State().IsCompleted(); }
    bool IsFaulted() const { return State().Status() == Detail::TaskStatus::Faulted; }
    bool IsCanceled() const { return State().Status() == Detail::TaskStatus::Canceled; }
    bool IsCompletedSuccessfully() const { return State().Status() == Detail::TaskStatus::RanToCompletion; }

    // The exception of a faulted task; empty while running, after success and after cancellation.
    std::exception_ptr Exception() const { return State().Exception(); }

    // Blocks the calling thread until the task has completed, whatever the outcome. Never on the UI thread
    // for a task that needs the UI thread to complete: that waits forever.
    void Wait() const { State().Wait(); }

    // Blocks like Wait, then returns the value (a copy) or rethrows the task's exception.
    T Result() const {
        State().Wait();
        State().ThrowIfFailed();
        if constexpr (!std::is_void_v<T>)
            return state_->Value();
    }

    // Runs fn(task) on a worker once this task has completed, whatever the outcome. Returns a task of what fn
    // returns; when fn returns a Task<R>, a Task<R> that completes with it.
    template <class F>
        requires std::is_invocable_v<F&, Task>
    auto ContinueWith(F fn) const -> Detail::UnwrappedTask<std::invoke_result_t<F&, Task>> {
        using R = typename Detail::TaskValue<std::remove_cvref_t<std::invoke_result_t<F&, Task>>>::Type;
        return ContinueWithImpl<R, F>(*this, std::move(fn));
    }

    Detail::TaskAwaiter<T> operator co_await() const { return Detail::TaskAwaiter<T>(StatePtr()); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
    static Task FromResult(U&& value) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetResult(T(std::forward<U>(value)));
        return Task(std::move(state));
    }

    // Task<>::FromResult(value): a completed task of the value's type.
    template <class U>
        requires std::is_void_v<T>
    static Task<std::decay_t<U>> FromResult(U&& value) {
        return Task<std::decay_t<U>>::FromResult(std::forward<U>(value));
    }

    static Task FromException(std::exception_ptr error) {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetException(std::move(error));
        return Task(std::move(state));
    }

    static Task FromCanceled() {
        auto state = std::make_shared<Detail::TaskState<T>>();
        state->TrySetCanceled();
        return Task(std::move(state));
    }

    template <class U = T>
        requires std::is_void_v<U>
    static Task CompletedTask() {
        auto state = std::make_shared<Detail::TaskState<void>>();
        state->TrySetResult();
        return Task(std::move(state));
    }

    // Runs fn() on the worker pool. fn may return a value, nothing, or a Task<R> (the result is then a Task<R>
    // that completes with it). An exception from fn faults the task.
    template <class F>
        requires(std::is_void_v<T> && std::is_invocable_v<F&>)
    static auto Run(F fn) -> Detail::UnwrappedTask<std::invoke_result_t<F&>> {
        using R = typename Detail::TaskValue<std::remove_cvref_t<std::invoke_result_t<F&>>>::Type;
        return Detail::InvokeOnWorker<R>(std::move(fn));
    }

    // A task that completes after the delay (0: already completed). A negative delay throws
    // std::out_of_range.
    template <class U = T>
        requires std::is_void_v<U>
    static Task Delay(std::chrono::milliseconds delay) {
        return Detail::MakeDelay(delay);
    }
    template <class U = T>
        requires std::is_void_v<U>
    static Task Delay(int milliseconds) {
        return Delay(std::chrono::milliseconds(milliseconds));
    }

private:
    template <class>
    friend class Task;
    template <class>
    friend class TaskCompletionSource;
    template <class>
    friend class Detail::TaskPromise;

    explicit Task(std::shared_ptr<Detail::TaskState<T>> state) noexcept : state_(std::move(state)) {}

    const Detail::TaskState<T>& State() const {
        if (!state_)
            throw std::logic_error("The task is empty.");
        return *state_;
    }
    std::shared_ptr<Detail::TaskState<T>> StatePtr() const {
        State();
        return state_;
    }

    template <class R, class F>
    static Task<R> ContinueWithImpl(Task antecedent, F fn);

    std::shared_ptr<Detail::TaskState<T>> state_;
};

namespace Detail {

template <class T>
Task<T> TaskPromise<T>::get_return_object() {
    return Task<T>(this->state_);
}

inline Task<void> TaskPromise<void>::get_return_object() {
    return Task<void>(this->state_);
}

template <class R, class F>
Task<R> InvokeOnWorker(F fn) {
    co_await SwitchToWorker{};
    using Returned = std::invoke_result_t<F&>;
    if constexpr (TaskValue<std::remove_cvref_t<Returned>>::IsTask) {
        if constexpr (std::is_void_v<R>)
            co_await fn();
        else
            co_return co_await fn();
    } else if constexpr (std::is_void_v<R>) {
        fn();
    } else {
        co_return fn();
    }
}

} // namespace Detail

template <class T>
template <class R, class F>
Task<R> Task<T>::ContinueWithImpl(Task antecedent, F fn) {
    co_await Detail::CompletionOnWorkerAwaiter(antecedent.state_);
    using Returned = std::invoke_result_t<F&, Task>;
    if constexpr (Detail::TaskValue<std::remove_cvref_t<Returned>>::IsTask) {
        if constexpr (std::is_void_v<R>)
            co_await std::invoke(fn, Task(antecedent));
        else
            co_return co_await std::invoke(fn, Task(antecedent));
    } else if constexpr (std::is_void_v<R>) {
        std::invoke(fn, Task(antecedent));
    } else {
        co_return std::invoke(fn, Task(antecedent));
    }
}

} // namespace Platform

#include "platform/tasks/TaskCompletionSource.h"
