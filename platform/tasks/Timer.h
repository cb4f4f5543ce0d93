#pragma once

#include <chrono>
#include <functional>

namespace Platform {

// A repeating timer for the few loops that wait.
class Timer {
public:
    // Calls tick every interval until it returns false: on the UI thread when a main dispatcher is set at the
    // start, otherwise on a worker. The next interval starts when a tick has returned, so ticks never overlap.
    // A tick that throws is reported through UnhandledErrors and ends the timer.
    static void Start(std::chrono::milliseconds interval, std::function<bool()> tick);
};

} // namespace Platform
