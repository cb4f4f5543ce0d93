#include "platform/tasks/UiLoop.h"

#include <algorithm>
#include <utility>

namespace Platform {
namespace {

// How often RunUntil looks at its predicate while no action arrives: the predicate may depend on a worker
// that never posts.
constexpr std::chrono::milliseconds predicatePoll(2);

} // namespace

UiLoop::UiLoop() : thread_(std::this_thread::get_id()) {}

UiLoop::~UiLoop() = default;

void UiLoop::Post(std::function<void()> action) { queue_.Post(std::move(action)); }

bool UiLoop::IsCurrentThread() const {
    return thread_.load(std::memory_order_relaxed) == std::this_thread::get_id();
}

void UiLoop::BecomeCurrentThread() {
    thread_.store(std::this_thread::get_id(), std::memory_order_relaxed);
}

void UiLoop::Run() {
    BecomeCurrentThread();
    while (queue_.WaitForAction())
        queue_.RunOne();
}

void UiLoop::Quit() { queue_.Interrupt(); }

std::size_t UiLoop::RunUntilIdle() {
    BecomeCurrentThread();
    std::size_t count = 0;
    while (queue_.RunOne())
        ++count;
    return count;
}

bool UiLoop::RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout) {
    BecomeCurrentThread();
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (predicate())
            return true;
        if (queue_.RunOne())
            continue;
        auto now = std::chrono::steady_clock::now();
        if (now >= deadline)
            return false;
        queue_.WaitForAction(std::min(deadline, now + predicatePoll));
    }
}

} // namespace Platform
