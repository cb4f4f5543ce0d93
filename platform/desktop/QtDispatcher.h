#pragma once

#include "platform/tasks/ActionQueue.h"
#include "platform/tasks/Dispatcher.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

class QSocketNotifier;

namespace Platform::Desktop {

// The UI dispatcher on Qt's event loop: actions posted from any thread run on the thread that created it
// (the thread of the QApplication), one at a time and in posting order, between Qt's own events, so the window
// keeps painting and taking input while workers post. An action that throws is reported through
// UnhandledErrors. Create it on the GUI thread after the QApplication.
//
// NOTE: the queue is the ActionQueue that the built-in UiLoop runs (so the tests exercise the queue the window
// runs), and an eventfd wakes Qt's loop through a socket notifier. Qt's own cross-thread event posting
// synchronises inside Qt's uninstrumented futex code, where ThreadSanitizer cannot see it; a mutex and a file
// descriptor it can.
class QtDispatcher final : public Dispatcher {
public:
    QtDispatcher();
    ~QtDispatcher() override;
    QtDispatcher(const QtDispatcher&) = delete;
    QtDispatcher& operator=(const QtDispatcher&) = delete;

    void Post(std::function<void()> action) override;
    bool IsCurrentThread() const override;

    // Runs the actions queued now (not those they post); returns how many ran. Qt's loop calls it when woken;
    // code that runs Qt's events by hand may too.
    std::size_t RunQueued();

private:
    void Wake();

    const std::thread::id thread_;
    int wakeFd_ = -1;
    std::unique_ptr<QSocketNotifier> notifier_;
    ActionQueue queue_{[this] { Wake(); }};
};

} // namespace Platform::Desktop
