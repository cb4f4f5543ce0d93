#include "platform/forms/markup/MarkupHandlers.h"

#include <utility>

namespace Platform::Forms {

MarkupHandlers& MarkupHandlers::Add(std::string name, Handler handler) {
    if (!handler)
        throw std::invalid_argument("handler '" + name + "' is empty");
    auto [_, added] = handlers_.emplace(name, std::move(handler));
    if (!added)
        throw std::invalid_argument("handler '" + name + "' is registered twice");
    return *this;
}

const MarkupHandlers::Handler* MarkupHandlers::Find(std::string_view name) const {
    auto found = handlers_.find(name);
    return found == handlers_.end() ? nullptr : &found->second;
}

} // namespace Platform::Forms
