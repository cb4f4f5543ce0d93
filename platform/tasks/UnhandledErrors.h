#pragma once

#include <exception>
#include <functional>

namespace Platform {

// The one place an error goes when nobody awaits the code that raised it: a fire-and-forget handler, a
// posted action, a timer tick, a worker item. It is written to the diagnostic log, then handed to the
// installed handler (the UI shows it as an information alert). The app keeps running.
class UnhandledErrors {
public:
    using Handler = std::function<void(std::exception_ptr error)>;

    // Callable from any thread; never throws. A handler that throws is logged and otherwise ignored.
    static void Report(std::exception_ptr error) noexcept;

    // Returns the handler that was installed before; an empty handler leaves only the log.
    // NOTE: the handler runs on the thread that caught the error, which still holds the exception until the
    // handler returns. A handler that hands the error to another thread hands on what it needs (its message),
    // not the exception_ptr: the last reference would otherwise be dropped on either thread, ordered only by
    // libstdc++'s reference count, which ThreadSanitizer does not see.
    static Handler SetHandler(Handler handler);
};

} // namespace Platform
