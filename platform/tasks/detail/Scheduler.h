#pragma once

#include "platform/tasks/Dispatcher.h"

#include <chrono>
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Platform::Detail {

// A suspended coroutine that exactly one party may resume. Whoever drops it without resuming destroys the
// frame (a dispatcher or the worker pool shutting down with work queued), so an abandoned coroutine frees its
// locals instead of leaking.
class OwnedHandle {
public:
    OwnedHandle() = default;
    explicit OwnedHandle(std::coroutine_handle<> handle) noexcept : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    OwnedHandle& operator=(OwnedHandle&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    ~OwnedHandle() { Reset(); }

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
    void Resume() { std::exchange(handle_, {}).resume(); }

private:
    void Reset() noexcept {
        if (handle_)
            std::exchange(handle_, {}).destroy();
    }

    std::coroutine_handle<> handle_;
};

// Where an awaiting coroutine resumes: through the main dispatcher when it awaited on the UI thread,
// otherwise on a worker.
struct ResumeContext {
    // NOTE: weak, so that a coroutine suspended on a task does not keep the UI loop alive; resuming through
    // a dispatcher that is gone destroys the frame instead.
    std::weak_ptr<Dispatcher> dispatcher;
    bool onDispatcher = false;

    static ResumeContext Current();
    static ResumeContext Worker() { return {}; }
};

struct Continuation {
    OwnedHandle handle;
    ResumeContext context;
};

// True on the threads of the worker pool.
bool IsWorkerThread() noexcept;

// Queues work on the worker pool. A function that throws is reported as an unhandled error.
void PostToWorker(OwnedHandle handle);
void PostToWorker(std::function<void()> action);

// Resumes a continuation in its context, never inline.
void Schedule(Continuation continuation);

// Resumes the continuations of a task that has just completed on this thread. When this thread is a worker,
// one continuation that wants a worker runs inline (the common case of a single awaiter on a worker costs no
// hand-off); all others are queued.
void ResumeAll(std::vector<Continuation> continuations);

// Runs the action on the timer thread once the delay has passed. The action must be short: it completes a
// task or posts work, nothing more.
void RunAfter(std::chrono::steady_clock::duration delay, std::function<void()> action);

// The number of worker threads.
unsigned WorkerCount() noexcept;

} // namespace Platform::Detail
