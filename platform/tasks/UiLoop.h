#pragma once

#include "platform/tasks/ActionQueue.h"
#include "platform/tasks/Dispatcher.h"

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <thread>

namespace Platform {

// The built-in UI dispatcher: a queue of actions (the ActionQueue that the desktop window's dispatcher runs
// too) run one at a time by the thread that runs the loop (the UI thread). Until a Run... call, the UI thread is the thread that created the loop, so a test can start a flow
// on its own thread and then drive it. An action that throws is reported through UnhandledErrors and the loop
// goes on. Actions still queued when the loop is destroyed are destroyed without running.
//
// The Run... functions must be called on one thread at a time, never from inside an action.
class UiLoop final : public Dispatcher {
public:
    UiLoop();
    ~UiLoop() override;
    UiLoop(const UiLoop&) = delete;
    UiLoop& operator=(const UiLoop&) = delete;

    void Post(std::function<void()> action) override;
    bool IsCurrentThread() const override;

    // Runs actions, waiting for more, until Quit is called (from an action or any thread). A Quit that came
    // before Run makes Run return at once; either way the request is used up.
    void Run();
    void Quit();

    // For tests: runs actions until none is queued (actions posted meanwhile included); returns how many ran.
    std::size_t RunUntilIdle();

    // For tests: runs actions until the predicate holds, checked on this thread before and after each action
    // and at least every few milliseconds while idle, or until the timeout has passed. Returns whether the
    // predicate held.
    bool RunUntil(const std::function<bool()>& predicate, std::chrono::milliseconds timeout);

private:
    void BecomeCurrentThread();

    // NOTE: the UI thread's id is written by the thread that starts a Run... and read by any thread asking
    // IsCurrentThread; an atomic is enough, since a thread only compares it with its own id.
    std::atomic<std::thread::id> thread_;
    ActionQueue queue_;
};

} // namespace Platform
