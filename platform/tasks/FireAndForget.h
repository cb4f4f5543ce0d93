#pragma once

#include "platform/tasks/Task.h"
#include "platform/tasks/UnhandledErrors.h"

#include <coroutine>
#include <exception>
#include <memory>

namespace Platform {

// The return type of an asynchronous handler that returns nothing to its caller. The body starts at once on
// the caller's thread and runs up to its first suspension; nothing can await it. An exception that escapes it
// goes to UnhandledErrors::Report (the log, then the installed handler), never to std::terminate, and the
// thread that resumed it goes on.
//
// The handler shape of pages and views is a member function:
//
//     FireAndForget LoginPage::OnLoginClicked(BindableObject&, const EventArgs&) {
//         auto name = userNameEntry_->Text();           // sender and args: read before the first co_await
//         const auto reachable = PrimaryApiClient::IsServerReachableAsync();
//         if (!co_await reachable) { ... }               // a named local is awaited: see Task.h
//         userNameEntry_->...                            // safe: the frame holds the page
//     }
//
// NOTE: a member coroutine of an object owned by a shared_ptr (every element is) holds a shared_ptr to that
// object in its frame, taken when it starts (the promise's constructor sees the object) and dropped when it
// ends. So `this` is never bare after a suspension: a page that the user pops while its handler awaits stays
// alive, off screen, until the handler has finished. The references the handler was called with (sender,
// event arguments) are not kept: copy what is needed from them before the first suspension.
//
// A coroutine lambda must not capture: the lambda object dies when the call returns, before the body resumes.
// Write the handler as a member function, or pass what it needs as parameters (copied into the frame).
class FireAndForget {
public:
    struct promise_type {
        promise_type() = default;
        template <class Self, class... Args>
            requires Detail::SharedOwned<Self>
        explicit promise_type(Self& self, Args&...) : owner_(self.weak_from_this().lock()) {}

        FireAndForget get_return_object() const noexcept { return {}; }
        std::suspend_never initial_suspend() const noexcept { return {}; }
        std::suspend_never final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept { UnhandledErrors::Report(std::current_exception()); }

    private:
        std::shared_ptr<const void> owner_;
    };
};

namespace Detail {

template <class T>
FireAndForget Observe(Task<T> task) {
    try {
        co_await task;
    } catch (const TaskCanceledException&) {
        // Cancelled work is no fault.
    }
}

} // namespace Detail

// The one way to start a task that nobody awaits: it runs on, and when it fails its exception goes to
// UnhandledErrors::Report instead of being dropped with the task. A cancelled task is not reported.
template <class T>
void Forget(Task<T> task) {
    Detail::Observe(std::move(task));
}

} // namespace Platform
