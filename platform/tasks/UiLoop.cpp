#include "platform/tasks/UiLoop.h"

#include "platform/tasks/UnhandledErrors.h"

#include <algorithm>

namespace Platform {
namespace {

// How often RunUntil looks at its predicate while no action arrives: the predicate may depend on a worker
// that never posts.
constexpr std::chrono::milliseconds predicatePoll(2);

} // namespace

UiLoop::UiLoop() : thread_(std::this_thread::get_id()) {}

UiLoop::~UiLoop() {
    // Destroying an action may destroy a suspended coroutine, whose cleanup may post again: drain until empty,
    // never holding the lock while destroying.
    for (;;) {
        std::deque<std::function<void()>> dropped;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                return;
            dropped.swap(queue_);
        }
    }
}

void UiLoop::Post(std::function<void()> action) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
    }
    posted_.notify_one();
}

bool UiLoop::IsCurrentThread() const {
    return thread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void UiLoop::BecomeCurrentThread() {
    thread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

bool UiLoop::RunOne() {
    std::function<void()> action;
    {
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return false;
        action = std::move(queue_.front());
        queue_.pop_front();
    }
    try {
        action();
    } catch (...) {
        UnhandledErrors::Report(std::current_exception());
    }
    return true;
}

void UiLoop::Run() {
    BecomeCurrentThread();
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            posted_.wait(lock, [this] { return quit_ || !queue_.empty(); });
            if (quit_) {
                quit_ = false;
                return;
            }
        }
        RunOne();
    }
}

void UiLoop::Quit() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
    }
    posted_.notify_all();
}

std::size_t UiLoop::RunUntilIdle() {
    BecomeCurrentThread();
    std::size_t count = 0;
    while (RunOne())
        ++count;
    return count;
}

bool UiLoop::RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    BecomeCurrentThread();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate())
            return true;
        if (RunOne())
            continue;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        std::unique_lock lock(mutex_);
        posted_.wait_until(lock, std::min(deadline, now + predicatePoll), [this] { return !queue_.empty(); });
    }
}

} // namespace Platform
