#include "platform/tasks/UnhandledErrors.h"

#include "platform/core/Log.h"

#include <mutex>
#include <utility>

namespace Platform {
namespace {

struct HandlerHolder {
    std::mutex mutex;
    UnhandledErrors::Handler handler;
};

HandlerHolder& Installed() {
    static HandlerHolder holder;
    return holder;
}

} // namespace

void UnhandledErrors::Report(std::exception_ptr error) noexcept {
    if (!error)
        return;
    try {
        Log::WriteLine(error);
        Handler handler;
        {
            std::lock_guard lock(Installed().mutex);
            handler = Installed().handler;
        }
        // Called outside the lock so that a handler may report again or replace itself.
        if (handler)
            handler(error);
    } catch (...) {
        try {
            Log::WriteLine(std::current_exception());
        } catch (...) {
        }
    }
}

UnhandledErrors::Handler UnhandledErrors::SetHandler(Handler handler) {
    std::lock_guard lock(Installed().mutex);
    return std::exchange(Installed().handler, std::move(handler));
}

} // namespace Platform
