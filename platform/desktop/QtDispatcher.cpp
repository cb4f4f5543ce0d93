#include "platform/desktop/QtDispatcher.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>
#include <utility>

namespace Platform::Desktop {

QtDispatcher::QtDispatcher() : thread_(std::this_thread::get_id()) {
    wakeFd_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd_ < 0)
        throw std::system_error(errno, std::generic_category(), "eventfd");
    notifier_ = std::make_unique<QSocketNotifier>(wakeFd_, QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [this] {
        std::uint64_t count = 0;
        (void)!::read(wakeFd_, &count, sizeof count);
        RunQueued();
    });
}

QtDispatcher::~QtDispatcher() {
    notifier_.reset();
    // While the descriptor is still open: an action's destruction may post again, which wakes.
    queue_.DropAll();
    ::close(wakeFd_);
}

void QtDispatcher::Post(std::function<void()> action) { queue_.Post(std::move(action)); }

void QtDispatcher::Wake() {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

bool QtDispatcher::IsCurrentThread() const { return std::this_thread::get_id() == thread_; }

std::size_t QtDispatcher::RunQueued() { return queue_.RunQueued(); }

} // namespace Platform::Desktop
