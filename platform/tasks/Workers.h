#pragma once

namespace Platform {

// Stops the worker threads and drops the work still queued (suspended coroutines among it are destroyed), after
// the work running at that moment has finished. A program calls it at the end of main, while every static is
// still alive: the stop that exit() makes on its own comes only after the statics made since the workers started
// are gone, and a worker still busy then would use them. Later posts are dropped. Calling it again does nothing.
void StopWorkers();

} // namespace Platform
