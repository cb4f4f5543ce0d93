#pragma once

#include "platform/forms/BindableObject.h"
#include "platform/forms/Event.h"
#include "platform/forms/Value.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform::Forms {

// The event handlers a page or view offers its markup, by method name: markup's Clicked="OnLoginClicked"
// subscribes the handler registered as "OnLoginClicked". A class registers its handlers before it loads its
// markup:
//
//     MarkupHandlers handlers;
//     handlers.Add("OnLoginClicked", *this, &LoginPage::OnLoginClicked);
//     Markup::Load(*this, markup, handlers);
class MarkupHandlers {
public:
    using Handler = std::function<void(BindableObject& sender, const EventArgs& args)>;

    // Throws std::invalid_argument when the name is taken already or the handler is empty.
    MarkupHandlers& Add(std::string name, Handler handler);

    // A member function taking the sender and the event's arguments. The arguments are checked when the event
    // is raised: an event with other arguments than the method takes is a std::logic_error naming the method.
    template <class C, class Args>
    MarkupHandlers& Add(std::string name, C& target, void (C::*method)(BindableObject&, const Args&)) {
        auto described = name;
        return Add(std::move(name), [&target, method, described](BindableObject& sender, const EventArgs& args) {
            auto* typed = dynamic_cast<const Args*>(&args);
            if (!typed)
                throw std::logic_error("handler '" + described + "' takes " + TypeName(typeid(Args)) + ", not " +
                                       TypeName(typeid(args)));
            (target.*method)(sender, *typed);
        });
    }

    // Null when no handler has that name.
    const Handler* Find(std::string_view name) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace Platform::Forms
