/*
 * Keeps one process-wide list of subscriptions behind the typed templates of MessagingCenter,
 * which reduce sender and argument types to type_index values and void pointers. Sending matches
 * the text, both types and the optional source, then calls the matches. The list and its mutex are
 * function-local statics, made on first use, and the list is read and changed only under that
 * mutex.
 */
#include "platform/forms/MessagingCenter.h"

#include <memory>
#include <mutex>
#include <vector>

namespace Platform::Forms {
namespace {

struct Subscription {
    const void* subscriber;
    std::string message;
    std::type_index sender;
    std::type_index args;
    const void* source;
    std::shared_ptr<const std::function<void(void*, const void*)>> callback;
};

std::mutex& SubscriptionsMutex() {
    static std::mutex mutex;
    return mutex;
}

std::vector<Subscription>& Subscriptions() {
    static std::vector<Subscription> subscriptions;
    return subscriptions;
}

} // namespace

void MessagingCenter::SendCore(std::string_view message, std::type_index sender, std::type_index args,
                               void* senderObject, const void* argsObject) {
    // The matches are copied out so that they run with the lock released: std::mutex is not
    // recursive, so a callback that subscribed or sent again would otherwise deadlock. A callback
    // unsubscribed after this copy still runs for this send.
    std::vector<std::shared_ptr<const std::function<void(void*, const void*)>>> callbacks;
    {
        std::lock_guard lock(SubscriptionsMutex());
        for (const auto& subscription : Subscriptions()) {
            if (subscription.message == message && subscription.sender == sender && subscription.args == args &&
                (!subscription.source || subscription.source == senderObject))
                callbacks.push_back(subscription.callback);
        }
    }
    for (const auto& callback : callbacks)
        (*callback)(senderObject, argsObject);
}

void MessagingCenter::SubscribeCore(const void* subscriber, std::string message, std::type_index sender,
                                    std::type_index args, const void* source, Callback callback) {
    std::lock_guard lock(SubscriptionsMutex());
    Subscriptions().push_back(Subscription{subscriber, std::move(message), sender, args, source,
                                           std::make_shared<const Callback>(std::move(callback))});
}

void MessagingCenter::UnsubscribeCore(const void* subscriber, std::string_view message, std::type_index sender,
                                      std::type_index args) {
    std::lock_guard lock(SubscriptionsMutex());
    // Removes every match, whatever its source: a subscriber added twice for the same text and
    // types has two entries, and one call here ends both.
    std::erase_if(Subscriptions(), [&](const Subscription& subscription) {
        return subscription.subscriber == subscriber && subscription.message == message &&
               subscription.sender == sender && subscription.args == args;
    });
}

void MessagingCenter::Clear() {
    std::lock_guard lock(SubscriptionsMutex());
    Subscriptions().clear();
}

} // namespace Platform::Forms
