#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>

namespace Platform::Forms {

// Publish and subscribe by message text and sender type: Send<PageHeaderView>(header, "Tapped") reaches the
// callbacks subscribed for that text and type (and, when a subscriber named a source, only from that sender).
// Callbacks run on the sending thread, in subscription order. Safe from any thread.
class MessagingCenter {
public:
    template <class TSender>
    static void Send(TSender& sender, std::string_view message) {
        SendCore(message, typeid(TSender), typeid(void), &sender, nullptr);
    }
    template <class TSender, class TArgs>
    static void Send(TSender& sender, std::string_view message, const TArgs& args) {
        SendCore(message, typeid(TSender), typeid(TArgs), &sender, &args);
    }

    // The subscriber is an identity for Unsubscribe (usually the subscribing object).
    template <class TSender>
    static void Subscribe(const void* subscriber, std::string message, std::function<void(TSender& sender)> callback,
                          const TSender* source = nullptr) {
        SubscribeCore(subscriber, std::move(message), typeid(TSender), typeid(void), source,
                      [callback = std::move(callback)](void* sender, const void*) { callback(*static_cast<TSender*>(sender)); });
    }
    template <class TSender, class TArgs>
    static void Subscribe(const void* subscriber, std::string message,
                          std::function<void(TSender& sender, const TArgs& args)> callback,
                          const TSender* source = nullptr) {
        SubscribeCore(subscriber, std::move(message), typeid(TSender), typeid(TArgs), source,
                      [callback = std::move(callback)](void* sender, const void* args) {
                          callback(*static_cast<TSender*>(sender), *static_cast<const TArgs*>(args));
                      });
    }

    template <class TSender>
    static void Unsubscribe(const void* subscriber, std::string_view message) {
        UnsubscribeCore(subscriber, message, typeid(TSender), typeid(void));
    }
    template <class TSender, class TArgs>
    static void Unsubscribe(const void* subscriber, std::string_view message) {
        UnsubscribeCore(subscriber, message, typeid(TSender), typeid(TArgs));
    }

    // Ends every subscription: a fresh start for the next application in the same process.
    static void Clear();

private:
    using Callback = std::function<void(void* sender, const void* args)>;
    static void SendCore(std::string_view message, std::type_index sender, std::type_index args, void* senderObject,
                         const void* argsObject);
    static void SubscribeCore(const void* subscriber, std::string message, std::type_index sender,
                              std::type_index args, const void* source, Callback callback);
    static void UnsubscribeCore(const void* subscriber, std::string_view message, std::type_index sender,
                                std::type_index args);
};

} // namespace Platform::Forms
