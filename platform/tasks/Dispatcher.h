#pragma once

#include <functional>
#include <memory>

namespace Platform {

// A thread that runs posted actions one at a time, in posting order, each after the current step has
// returned. The app has one main dispatcher, the UI thread: the built-in UiLoop serves the app and the tests,
// a renderer may install its own.
class Dispatcher {
public:
    virtual ~Dispatcher() = default;

    // Queues the action; never runs it inline, even when called on the dispatcher's own thread.
    virtual void Post(std::function<void()> action) = 0;
    virtual bool IsCurrentThread() const = 0;

    // The app-wide main (UI) dispatcher; empty until one is installed. A coroutine that awaits on its thread
    // resumes through it.
    static void SetMain(std::shared_ptr<Dispatcher> dispatcher);
    static std::shared_ptr<Dispatcher> Main();
};

} // namespace Platform
