#include "platform/tasks/ActionQueue.h"

#include "platform/tasks/UnhandledErrors.h"

#include <utility>

namespace Platform {

ActionQueue::ActionQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

ActionQueue::~ActionQueue() { DropAll(); }

void ActionQueue::DropAll() {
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

void ActionQueue::Post(std::function<void()> action) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
        wake = wake_ && !std::exchange(wakePending_, true);
    }
    posted_.notify_one();
    if (wake)
        wake_();
}

bool ActionQueue::RunOne() {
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

std::size_t ActionQueue::RunQueued() {
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        count = queue_.size();
        wakePending_ = false;
    }
    std::size_t ran = 0;
    while (ran < count && RunOne())
        ++ran;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        wake = wake_ && !queue_.empty() && !std::exchange(wakePending_, true);
    }
    if (wake)
        wake_();
    return ran;
}

bool ActionQueue::WaitForAction() {
    std::unique_lock lock(mutex_);
    posted_.wait(lock, [this] { return interrupted_ || !queue_.empty(); });
    return !std::exchange(interrupted_, false);
}

bool ActionQueue::WaitForAction(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    return posted_.wait_until(lock, until, [this] { return !queue_.empty(); });
}

void ActionQueue::Interrupt() {
    {
        std::lock_guard lock(mutex_);
        interrupted_ = true;
    }
    posted_.notify_all();
}

} // namespace Platform
