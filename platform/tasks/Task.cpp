#include "platform/tasks/Task.h"

#include <stdexcept>

namespace Platform::Detail {

Task<void> MakeDelay(std::chrono::milliseconds delay) {
    if (delay.count() < 0)
        throw std::out_of_range("The delay must not be negative.");
    if (delay.count() == 0)
        return Task<>::CompletedTask();
    TaskCompletionSource<> source;
    // The timer thread is not a worker, so the continuations it releases are queued, never run on it.
    RunAfter(delay, [source]() mutable { source.TrySetResult(); });
    return source.GetTask();
}

} // namespace Platform::Detail
