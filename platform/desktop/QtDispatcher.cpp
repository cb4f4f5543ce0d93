#include "platform/desktop/QtDispatcher.h"

#include "platform/tasks/UnhandledErrors.h"

#include <QSocketNotifier>

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>
#include <system_error>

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
    ::close(wakeFd_);
    // Destroying an action may destroy a suspended coroutine whose cleanup posts again: drain until empty,
    // never holding the lock while destroying.
    for (;;) {
        std::deque<std::function<void()>> dropped;
        std::lock_guard lock(mutex_);
        if (queue_.empty())
            return;
        dropped.swap(queue_);
    }
}

void QtDispatcher::Post(std::function<void()> action) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(action));
        wake = !std::exchange(woken_, true);
    }
    if (wake)
        Wake();
}

void QtDispatcher::Wake() {
    const std::uint64_t one = 1;
    (void)!::write(wakeFd_, &one, sizeof one);
}

bool QtDispatcher::IsCurrentThread() const { return std::this_thread::get_id() == thread_; }

std::size_t QtDispatcher::RunQueued() {
    // Only what is queued now: an action that posts again must not keep Qt from painting and taking input.
    std::size_t count = 0;
    {
        std::lock_guard lock(mutex_);
        count = queue_.size();
        woken_ = false;
    }
    std::size_t ran = 0;
    for (; ran < count; ++ran) {
        std::function<void()> action;
        {
            std::lock_guard lock(mutex_);
            if (queue_.empty())
                break;
            action = std::move(queue_.front());
            queue_.pop_front();
        }
        try {
            action();
        } catch (...) {
            UnhandledErrors::Report(std::current_exception());
        }
    }
    // What the actions posted meanwhile waits for the next turn of the loop.
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        wake = !queue_.empty() && !std::exchange(woken_, true);
    }
    if (wake)
        Wake();
    return ran;
}

} // namespace Platform::Desktop
