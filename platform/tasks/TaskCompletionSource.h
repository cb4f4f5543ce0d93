#pragma once

#include "platform/tasks/Task.h"

#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

namespace Platform {

// Completes a task from outside a coroutine: a dialog stand-in, the camera, the HTTP transfer thread. Every
// member is callable from any thread. Copies share one task. Set... on a task that has completed already
// throws std::logic_error; TrySet... returns false instead. Continuations that wait on a worker run on the
// completing thread only when that is a worker thread; from any other thread they are queued, so the
// completing thread is back at once.
template <class T>
class TaskCompletionSource {
public:
    TaskCompletionSource() : state_(std::make_shared<Detail::TaskState<T>>()) {}

    Task<T> GetTask() const { return Task<T>(state_); }

    template <class U = T>
        requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
    bool TrySetResult(U&& value) {
        auto state = state_; // alive through inline continuations
        return state->TrySetResult(T(std::forward<U>(value)));
    }
    template <class U = T>
        requires std::is_void_v<U>
    bool TrySetResult() {
        auto state = state_;
        return state->TrySetResult();
    }
    bool TrySetException(std::exception_ptr error) {
        auto state = state_;
        return state->TrySetException(std::move(error));
    }
    bool TrySetCanceled() {
        auto state = state_;
        return state->TrySetCanceled();
    }

    template <class U = T>
        requires(!std::is_void_v<T> && std::is_constructible_v<T, U &&>)
    void SetResult(U&& value) {
        Check(TrySetResult(std::forward<U>(value)));
    }
    template <class U = T>
        requires std::is_void_v<U>
    void SetResult() {
        Check(TrySetResult());
    }
    void SetException(std::exception_ptr error) { Check(TrySetException(std::move(error))); }
    void SetCanceled() { Check(TrySetCanceled()); }

private:
    static void Check(bool completed) {
        if (!completed)
            throw std::logic_error("The task has already completed.");
    }

    std::shared_ptr<Detail::TaskState<T>> state_;
};

} // namespace Platform
