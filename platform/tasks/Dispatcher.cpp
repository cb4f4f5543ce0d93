#include "platform/tasks/Dispatcher.h"

#include <mutex>
#include <utility>

namespace Platform {
namespace {

// NOTE: the main dispatcher is read on every await (to find out whether the awaiting thread is the UI
// thread) and written once at start-up or per test. A mutex around a shared_ptr copy keeps readers from
// ever seeing a half-replaced pointer; the copy keeps the dispatcher alive while the reader uses it.
struct MainHolder {
    std::mutex mutex;
    std::shared_ptr<Dispatcher> dispatcher;
};

MainHolder& Holder() {
    static MainHolder holder;
    return holder;
}

} // namespace

void Dispatcher::SetMain(std::shared_ptr<Dispatcher> dispatcher) {
    std::shared_ptr<Dispatcher> previous;
    {
        std::lock_guard lock(Holder().mutex);
        previous = std::exchange(Holder().dispatcher, std::move(dispatcher));
    }
    // The previous dispatcher may die here, outside the lock: its destructor may run pending actions'
    // destructors, which may ask for Main() again.
}

std::shared_ptr<Dispatcher> Dispatcher::Main() {
    std::lock_guard lock(Holder().mutex);
    return Holder().dispatcher;
}

} // namespace Platform
