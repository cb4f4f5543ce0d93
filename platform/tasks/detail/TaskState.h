#pragma once

#include "platform/tasks/TaskCanceledException.h"
#include "platform/tasks/detail/Scheduler.h"

#include <atomic>
#include <condition_variable>
#include <coroutine>
#include <exception>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Detail {

enum class TaskStatus : int { Running, RanToCompletion, Faulted, Canceled };

// NOTE: the state of one task, shared by every Task copy, by the coroutine or completion source that
// produces it and by every coroutine suspended on it (through its awaiter); it lives as long as the last of
// them. The outcome (value or exception) is written once, under the mutex, before status_ leaves Running
// with a release store; readers that see a final status with an acquire load (IsCompleted, await_ready) may
// then read the outcome without the lock, since it never changes again. Continuations are added and taken
// under the same mutex, so an awaiter either registers before completion (and is resumed by the completer)
// or sees the task completed (and does not suspend): no continuation is lost or resumed twice. Wait() checks
// the status under that mutex before sleeping on the condition variable, and the completer changes the
// status under it before notifying, so no wake-up is lost. Continuations are resumed after the mutex is released.
class TaskStateBase {
public:
    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    TaskStatus Status() const noexcept { return status_.load(std::memory_order_acquire); }
    bool IsCompleted() const noexcept { return Status() != TaskStatus::Running; }

    void Wait() const {
        if (IsCompleted())
            return;
        std::unique_lock lock(mutex_);
        completed_.wait(lock, [this] { return status_.load(std::memory_order_relaxed) != TaskStatus::Running; });
    }

    // Registers the coroutine to resume in the context when the task completes. Returns false, registering
    // nothing, when the task has completed already; the caller then goes on without suspending.
    bool TryAddContinuation(std::coroutine_handle<> handle, ResumeContext context) {
        std::lock_guard lock(mutex_);
        if (status_.load(std::memory_order_relaxed) != TaskStatus::Running)
            return false;
        continuations_.push_back(Continuation{OwnedHandle(handle), std::move(context)});
        return true;
    }

    bool TrySetException(std::exception_ptr error) {
        if (!error)
            throw std::invalid_argument("The exception must not be empty.");
        return TryComplete(TaskStatus::Faulted, [&] { exception_ = std::move(error); });
    }

    // The exception, when given, is what awaiters see (a TaskCanceledException the coroutine threw).
    bool TrySetCanceled(std::exception_ptr cancellation = nullptr) {
        return TryComplete(TaskStatus::Canceled, [&] { exception_ = std::move(cancellation); });
    }

    // The stored exception of a faulted task; empty otherwise. Only after completion.
    std::exception_ptr Exception() const noexcept {
        return Status() == TaskStatus::Faulted ? exception_ : nullptr;
    }

    // Only after completion.
    void ThrowIfFailed() const {
        switch (Status()) {
        case TaskStatus::Faulted:
            std::rethrow_exception(exception_);
        case TaskStatus::Canceled:
            if (exception_)
                std::rethrow_exception(exception_);
            throw TaskCanceledException();
        default:
            return;
        }
    }

protected:
    // Stores the outcome and completes, unless the task has completed already. The caller must keep the
    // state alive during the call: an inline continuation may drop the last other reference.
    template <class StoreOutcome>
    bool TryComplete(TaskStatus status, StoreOutcome&& storeOutcome) {
        std::vector<Continuation> ready;
        {
            std::lock_guard lock(mutex_);
            if (status_.load(std::memory_order_relaxed) != TaskStatus::Running)
                return false;
            storeOutcome();
            status_.store(status, std::memory_order_release);
            ready.swap(continuations_);
        }
        // Outside the lock, so that a woken waiter does not block on the mutex at once; the caller keeps the
        // state (and so the condition variable) alive.
        completed_.notify_all();
        ResumeAll(std::move(ready));
        return true;
    }

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable completed_;
    std::atomic<TaskStatus> status_{TaskStatus::Running};
    std::vector<Continuation> continuations_;
    std::exception_ptr exception_;
};

template <class T>
class TaskState final : public TaskStateBase {
public:
    template <class U>
    bool TrySetResult(U&& value) {
        return TryComplete(TaskStatus::RanToCompletion, [&] { value_.emplace(std::forward<U>(value)); });
    }

    // Only after successful completion.
    const T& Value() const noexcept { return *value_; }

private:
    std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
public:
    bool TrySetResult() {
        return TryComplete(TaskStatus::RanToCompletion, [] {});
    }
};

} // namespace Platform::Detail
