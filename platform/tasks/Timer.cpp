#include "platform/tasks/Timer.h"

#include "platform/tasks/UnhandledErrors.h"
#include "platform/tasks/detail/Scheduler.h"

#include <memory>
#include <stdexcept>

namespace Platform {
namespace {

// NOTE: each pending step owns the timer through a shared_ptr: the timer thread holds it until it fires,
// the dispatcher or worker queue until the tick runs, and it dies when the tick returns false.
class RepeatingTimer : public std::enable_shared_from_this<RepeatingTimer> {
public:
    RepeatingTimer(std::chrono::milliseconds interval, std::function<bool()> tick, std::weak_ptr<Dispatcher> dispatcher)
        : interval_(interval), tick_(std::move(tick)), dispatcher_(std::move(dispatcher)),
          onDispatcher_(!dispatcher_.expired()) {}

    void Arm() {
        Detail::RunAfter(interval_, [self = shared_from_this()] { self->Fire(); });
    }

private:
    void Fire() {
        auto step = [self = shared_from_this()] { self->Tick(); };
        if (!onDispatcher_) {
            Detail::PostToWorker(std::move(step));
            return;
        }
        if (auto dispatcher = dispatcher_.lock())
            dispatcher->Post(std::move(step));
    }

    void Tick() {
        bool again = false;
        try {
            again = tick_();
        } catch (...) {
            UnhandledErrors::Report(std::current_exception());
        }
        if (again)
            Arm();
    }

    std::chrono::milliseconds interval_;
    std::function<bool()> tick_;
    std::weak_ptr<Dispatcher> dispatcher_;
    bool onDispatcher_;
};

} // namespace

void Timer::Start(std::chrono::milliseconds interval, std::function<bool()> tick) {
    if (interval.count() < 0)
        throw std::out_of_range("The timer interval must not be negative.");
    if (!tick)
        throw std::invalid_argument("The timer needs a tick function.");
    std::make_shared<RepeatingTimer>(interval, std::move(tick), Dispatcher::Main())->Arm();
}

} // namespace Platform
