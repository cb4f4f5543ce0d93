#pragma once

#include "platform/forms/Forward.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>
#include <vector>

namespace Platform::Forms {

// The arguments of an event that carries nothing; every event's arguments derive from it, so a handler
// registered by name (markup) can take any event.
struct EventArgs {
    virtual ~EventArgs() = default;
};

namespace Detail {

// The lock of an event's subscriber list, one of a few shared by all events by address: an element carries
// several events and a tree thousands of elements, almost none of them ever subscribed.
inline std::mutex& EventLock(const void* event) {
    static std::array<std::mutex, 64> locks;
    return locks[(reinterpret_cast<std::uintptr_t>(event) / alignof(std::max_align_t)) % locks.size()];
}

// The subscribers of one event. Subscriptions refer to it weakly, so ending one after the event's owner is
// gone does nothing. Its lock is one of the shared few too: each list row subscribes to some events, and a
// mutex of its own would double the room each of them takes. A list replaced is let go only after the lock
// is: the last reference to a removed handler may end objects whose own subscriptions then end, and their
// lock may be this one.
class EventState {
public:
    using Handler = std::function<void(BindableObject&, const EventArgs&)>;
    using Handlers = std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>>;

    std::uint64_t Add(std::shared_ptr<const Handler> handler) {
        std::shared_ptr<const Handlers> replaced;
        std::lock_guard lock(EventLock(this));
        auto next = handlers_ ? std::make_shared<Handlers>(*handlers_) : std::make_shared<Handlers>();
        next->emplace_back(++lastId_, std::move(handler));
        replaced = std::exchange(handlers_, std::move(next));
        return lastId_;
    }

    void Remove(std::uint64_t id) {
        std::shared_ptr<const Handlers> replaced;
        std::lock_guard lock(EventLock(this));
        if (!handlers_ || std::ranges::none_of(*handlers_, [id](const auto& entry) { return entry.first == id; }))
            return;
        auto next = std::make_shared<Handlers>(*handlers_);
        std::erase_if(*next, [id](const auto& entry) { return entry.first == id; });
        replaced = std::exchange(handlers_, next->empty() ? nullptr : std::move(next));
    }

    // The handlers subscribed now. The list is never changed once made (a change makes a new one), so a raise
    // takes it without copying while handlers subscribe and unsubscribe; null when there are none.
    std::shared_ptr<const Handlers> Snapshot() const {
        std::lock_guard lock(EventLock(this));
        return handlers_;
    }

    bool Empty() const {
        std::lock_guard lock(EventLock(this));
        return !handlers_;
    }

private:
    std::uint64_t lastId_ = 0;
    std::shared_ptr<const Handlers> handlers_;
};

} // namespace Detail

// One subscription to an event: ending it removes the handler. Copyable; ending it twice, or after the
// event is gone, does nothing.
class EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(std::weak_ptr<Detail::EventState> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}

    void Unsubscribe() {
        if (auto state = state_.lock())
            state->Remove(id_);
        state_.reset();
    }
    bool IsActive() const { return !state_.expired(); }

private:
    std::weak_ptr<Detail::EventState> state_;
    std::uint64_t id_ = 0;
};

// A subscription that ends when this object does: for subscribers that live shorter than the event.
class ScopedSubscription {
public:
    ScopedSubscription() = default;
    ScopedSubscription(EventSubscription subscription) : subscription_(std::move(subscription)) {} // NOLINT
    ScopedSubscription(ScopedSubscription&& other) noexcept : subscription_(std::exchange(other.subscription_, {})) {}
    ScopedSubscription& operator=(ScopedSubscription&& other) noexcept {
        if (this != &other) {
            subscription_.Unsubscribe();
            subscription_ = std::exchange(other.subscription_, {});
        }
        return *this;
    }
    ScopedSubscription(const ScopedSubscription&) = delete;
    ScopedSubscription& operator=(const ScopedSubscription&) = delete;
    ~ScopedSubscription() { subscription_.Unsubscribe(); }

    void Reset() { subscription_.Unsubscribe(); }

private:
    EventSubscription subscription_;
};

// An event whose handlers take the sender and the event's arguments, found by name for markup handlers. It
// holds the subscribers of every Event<TArgs>, which adds only the typed calls: no virtual functions, so that
// an event takes one pointer of room in each element that has it.
class IEvent {
public:
    using GenericHandler = std::function<void(BindableObject& sender, const EventArgs& args)>;

    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    EventSubscription SubscribeGeneric(GenericHandler handler) {
        return Add(std::make_shared<const Detail::EventState::Handler>(std::move(handler)));
    }

    bool HasSubscribers() const {
        const auto state = State();
        return state && !state->Empty();
    }

protected:
    IEvent() = default;
    ~IEvent() = default;

    EventSubscription Add(std::shared_ptr<const Detail::EventState::Handler> handler) {
        std::shared_ptr<Detail::EventState> state;
        {
            std::lock_guard lock(Detail::EventLock(this));
            if (!state_)
                state_ = std::make_unique<std::shared_ptr<Detail::EventState>>(std::make_shared<Detail::EventState>());
            state = *state_;
        }
        return {state, state->Add(std::move(handler))};
    }
    std::shared_ptr<Detail::EventState> State() const {
        std::lock_guard lock(Detail::EventLock(this));
        return state_ ? *state_ : nullptr;
    }

private:
    // Made at the first subscription: most events of most elements never have one, and a tree of many elements
    // would otherwise make a subscriber list for each of their events. The lock that guards it is one of a
    // shared few for the same reason. Held through one pointer, so that an event that nobody subscribes to
    // takes no more room than that.
    std::unique_ptr<std::shared_ptr<Detail::EventState>> state_;
};

// An event of the element model. Subscribing and unsubscribing are safe from any thread; raising calls the
// handlers subscribed at that moment, in subscription order, on the raising thread. A handler may subscribe
// or unsubscribe while the event is being raised; that takes effect from the next raise.
template <class TArgs = EventArgs>
class Event final : public IEvent {
public:
    using Handler = std::function<void(BindableObject& sender, const TArgs& args)>;

    Event() = default;

    // The handler is kept as given, not as a Handler first: a small one (an object pointer and an index) then
    // fits in the adapter's own room, where a Handler inside the adapter would cost an allocation for each.
    template <class F>
        requires std::is_invocable_v<F&, BindableObject&, const TArgs&>
    EventSubscription Subscribe(F handler) {
        auto adapted = std::make_shared<const Detail::EventState::Handler>(
            [handler = std::move(handler)](BindableObject& sender, const EventArgs& args) mutable {
                handler(sender, static_cast<const TArgs&>(args));
            });
        return Add(std::move(adapted));
    }
    void Unsubscribe(EventSubscription& subscription) { subscription.Unsubscribe(); }

    void Raise(BindableObject& sender, const TArgs& args) const {
        const auto state = State();
        if (!state)
            return;
        if (const auto handlers = state->Snapshot())
            for (const auto& entry : *handlers)
                (*entry.second)(sender, args);
    }
    void Raise(BindableObject& sender) const
        requires std::is_default_constructible_v<TArgs>
    {
        Raise(sender, TArgs{});
    }
};

} // namespace Platform::Forms
