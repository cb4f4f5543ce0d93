#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace Platform {

// The queue under a UI dispatcher, whichever loop drives it: actions posted from any thread, run one at a time
// by the dispatcher's thread, in posting order. An action that throws is reported through UnhandledErrors and
// the rest go on. Actions still queued when the queue goes are destroyed without running.
//
// A loop that sleeps on the queue waits with WaitForAction; a loop that sleeps elsewhere (another toolkit's
// event loop) gives a wake function, which a post calls when no wake-up is on its way yet, and drains with
// RunQueued.
//
// NOTE: the queue and the two flags are guarded by mutex_; actions run, and the wake function is called,
// outside it, so an action may post again and a waker may take locks of its own. A waiting thread checks its
// predicate under the mutex, and a post notifies after it has queued, so no post goes unseen.
class ActionQueue {
public:
    explicit ActionQueue(std::function<void()> wake = nullptr);
    ~ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    void Post(std::function<void()> action);

    // Runs one queued action; false when none is queued.
    bool RunOne();

    // Runs the actions queued now, not those they post, so a loop that shares its thread gets its turn;
    // returns how many ran. What was posted meanwhile gets a wake-up of its own.
    std::size_t RunQueued();

    // Waits until an action is queued or Interrupt is called; false for an interruption, which is then used
    // up. An interruption that came first makes it return at once.
    bool WaitForAction();
    // Waits until an action is queued or the time has come; true when one is queued.
    bool WaitForAction(std::chrono::steady_clock::time_point until);
    void Interrupt();

    // Destroys every queued action without running it, those their destruction posts included.
    void DropAll();

private:
    const std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable posted_;
    std::deque<std::function<void()>> queue_;
    bool interrupted_ = false;
    bool wakePending_ = false; // the wake function was called and the drain it asks for has not begun
};

} // namespace Platform
