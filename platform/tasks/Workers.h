#pragma once

#include <chrono>

namespace Platform {

// Stops the worker threads and drops the work still queued (suspended coroutines among it are destroyed), after
// the work running at that moment has finished. A program calls it at the end of main, while every static is
// still alive: the stop that exit() makes on its own comes only after the statics made since the workers started
// are gone, and a worker still busy then would use them. Later posts are dropped. Calling it again does nothing.
void StopWorkers();

// Waits until no work is queued for the workers or running on them, at most the given time; true when they are
// idle. Work that a timer starts later does not count. Tests call it before they tear an application down, since
// work finishing on a worker may hold the last reference to a page.
bool WaitForWorkersIdle(std::chrono::milliseconds timeout);

} // namespace Platform
