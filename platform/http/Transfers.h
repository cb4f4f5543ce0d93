#pragma once

#include <chrono>

namespace Platform::Http {

// Waits until no request of any client is under way, at most the given time; true when none is. A request
// counts from the moment it is sent until its task has completed and what its completion resumed on the transfer
// thread has run. Tests call it before they tear an application down, since an answer arriving later may hold
// the last reference to a page.
bool WaitForTransfersIdle(std::chrono::milliseconds timeout);

} // namespace Platform::Http
