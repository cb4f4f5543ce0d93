#pragma once

#include <exception>

namespace Platform {

// The outcome of a task that was canceled instead of finishing or failing. A coroutine that lets this
// exception escape ends canceled, not faulted.
class TaskCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "A task was canceled."; }
};

} // namespace Platform
