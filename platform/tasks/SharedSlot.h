#pragma once

#include <memory>
#include <mutex>
#include <utility>

namespace Platform {

// One shared pointer that the UI thread and workers read and replace as a whole; what it points to is never
// changed in place through the slot.
// NOTE: a mutex, not std::atomic<std::shared_ptr>: libstdc++ 12 guards that one with a lock bit inside the
// pointer that ThreadSanitizer cannot see, so every use would be reported as a race.
template <class T>
class SharedSlot {
public:
    std::shared_ptr<T> Load() const {
        std::lock_guard lock(mutex_);
        return value_;
    }
    // The previous value goes after the lock is let go: its destructor may call back into the slot's owner.
    void Store(std::shared_ptr<T> value) {
        {
            std::lock_guard lock(mutex_);
            value_.swap(value);
        }
    }
    // Stores the value only when the slot is empty; true when it did.
    bool StoreIfEmpty(std::shared_ptr<T> value) {
        std::lock_guard lock(mutex_);
        if (value_)
            return false;
        value_ = std::move(value);
        return true;
    }
    // Empties the slot only while it still holds `expected`; true when it did.
    bool ClearIf(const std::shared_ptr<T>& expected) {
        std::shared_ptr<T> previous;
        std::lock_guard lock(mutex_);
        if (value_ != expected)
            return false;
        previous.swap(value_);
        return true;
    }

private:
    mutable std::mutex mutex_;
    std::shared_ptr<T> value_;
};

} // namespace Platform
