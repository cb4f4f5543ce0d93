/*
 * Stores handlers under unique names and resolves them when an event is connected, so Add must run
 * before a Connect that uses the name.
 */
#include "platform/forms/markup/MarkupHandlers.h"

#include <utility>

namespace Platform::Forms {

MarkupHandlers& MarkupHandlers::Add(std::string name, Handler handler) {
    if (!handler)
        throw std::invalid_argument("handler '" + name + "' is empty");
    // The name is copied, not moved, because the duplicate message still needs it; on a duplicate,
    // emplace keeps the first handler.
    auto [_, added] = handlers_.emplace(name, std::move(handler));
    if (!added)
        throw std::invalid_argument("handler '" + name + "' is registered twice");
    return *this;
}

const MarkupHandlers::Handler* MarkupHandlers::Find(std::string_view name) const {
    auto found = handlers_.find(name);
    // Points into the map, whose nodes stay put when later handlers are added.
    return found == handlers_.end() ? nullptr : &found->second;
}

void MarkupHandlers::Connect(BindableObject& source, std::string_view eventName, std::string_view handlerName) const {
    auto* event = source.FindEvent(eventName);
    if (!event)
        throw std::logic_error(source.ToString() + " has no event '" + std::string(eventName) + "'");
    const auto* handler = Find(handlerName);
    if (!handler)
        throw std::logic_error("no handler '" + std::string(handlerName) + "' for event '" + std::string(eventName) +
                               "'");
    // Reached only after both lookups succeed, so a missing name subscribes nothing.
    event->SubscribeGeneric(*handler);
}

} // namespace Platform::Forms
