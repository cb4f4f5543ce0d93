#pragma once

#include "platform/tasks/UnhandledErrors.h"

#include <coroutine>
#include <exception>

namespace Platform {

// The return type of an asynchronous handler that returns nothing to its caller. The body starts at once on
// the caller's thread and runs up to its first suspension; nothing can await it. An exception that escapes it
// goes to UnhandledErrors::Report (the log, then the installed handler), never to std::terminate, and the
// thread that resumed it goes on.
//
// A coroutine lambda must not capture: the lambda object dies when the call returns, before the body resumes.
// Write the handler as a member function, or pass what it needs as parameters (copied into the frame).
class FireAndForget {
public:
    struct promise_type {
        FireAndForget get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { UnhandledErrors::Report(std::current_exception()); }
    };
};

} // namespace Platform
