#pragma once

#include "platform/forms/Forward.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Platform::Forms {

// The arguments of an event that carries nothing; every event's arguments derive from it, so a handler
// registered by name (markup) can take any event.
struct EventArgs {
    virtual ~EventArgs() = default;
};

namespace Detail {

// The subscribers of one event. Subscriptions refer to it weakly, so ending one after the event's owner is
// gone does nothing.
class EventState {
public:
    using Handler = std::function<void(BindableObject&, const EventArgs&)>;

    std::uint64_t Add(std::shared_ptr<const Handler> handler) {
        std::lock_guard lock(mutex_);
        handlers_.emplace_back(++lastId_, std::move(handler));
        return lastId_;
    }

    void Remove(std::uint64_t id) {
        std::lock_guard lock(mutex_);
        std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
    }

    std::vector<std::shared_ptr<const Handler>> Snapshot() const {
        std::lock_guard lock(mutex_);
        std::vector<std::shared_ptr<const Handler>> handlers;
        handlers.reserve(handlers_.size());
        for (const auto& entry : handlers_)
            handlers.push_back(entry.second);
        return handlers;
    }

    bool Empty() const {
        std::lock_guard lock(mutex_);
        return handlers_.empty();
    }

private:
    mutable std::mutex mutex_;
    std::uint64_t lastId_ = 0;
    std::vector<std::pair<std::uint64_t, std::shared_ptr<const Handler>>> handlers_;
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

// An event whose handlers take the sender and the event's arguments, found by name for markup handlers.
class IEvent {
public:
    using GenericHandler = std::function<void(BindableObject& sender, const EventArgs& args)>;
    virtual ~IEvent() = default;
    virtual EventSubscription SubscribeGeneric(GenericHandler handler) = 0;
};

// An event of the element model. Subscribing and unsubscribing are safe from any thread; raising calls the
// handlers subscribed at that moment, in subscription order, on the raising thread. A handler may subscribe
// or unsubscribe while the event is being raised; that takes effect from the next raise.
template <class TArgs = EventArgs>
class Event final : public IEvent {
public:
    using Handler = std::function<void(BindableObject& sender, const TArgs& args)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    EventSubscription Subscribe(Handler handler) {
        auto adapted = std::make_shared<const Detail::EventState::Handler>(
            [handler = std::move(handler)](BindableObject& sender, const EventArgs& args) {
                handler(sender, static_cast<const TArgs&>(args));
            });
        return {state_, state_->Add(std::move(adapted))};
    }
    void Unsubscribe(EventSubscription& subscription) { subscription.Unsubscribe(); }

    EventSubscription SubscribeGeneric(GenericHandler handler) override {
        return {state_, state_->Add(std::make_shared<const Detail::EventState::Handler>(std::move(handler)))};
    }

    void Raise(BindableObject& sender, const TArgs& args) const {
        for (const auto& handler : state_->Snapshot())
            (*handler)(sender, args);
    }
    void Raise(BindableObject& sender) const
        requires std::is_default_constructible_v<TArgs>
    {
        Raise(sender, TArgs{});
    }

    bool HasSubscribers() const { return !state_->Empty(); }

private:
    std::shared_ptr<Detail::EventState> state_ = std::make_shared<Detail::EventState>();
};

} // namespace Platform::Forms
