#pragma once

#include "platform/forms/BindableObject.h"
#include "platform/forms/Event.h"
#include "platform/forms/Value.h"
#include "platform/tasks/FireAndForget.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeinfo>

namespace Platform::Forms {

// The event handlers a page or view offers its markup, by method name: markup's Clicked="OnLoginClicked"
// subscribes the handler registered as "OnLoginClicked". A class registers its handlers once, and both of its
// trees use them by that name: the markup loader, and the code path through Connect:
//
//     MarkupHandlers handlers;
//     handlers.Add("OnLoginClicked", *this, &LoginPage::OnLoginClicked);
//     ...
//     handlers.Connect(*loginButton, "Clicked", "OnLoginClicked");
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

    // The same for an asynchronous handler (see FireAndForget.h for its shape).
    template <class C, class Args>
    MarkupHandlers& Add(std::string name, C& target, Platform::FireAndForget (C::*method)(BindableObject&, const Args&)) {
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

    // Subscribes the handler of that name to the source's event of that name, as markup's Event="Handler"
    // does; the subscription lasts as long as the event. Throws std::logic_error naming what is missing.
    void Connect(BindableObject& source, std::string_view eventName, std::string_view handlerName) const;

private:
    std::map<std::string, Handler, std::less<>> handlers_;
};

} // namespace Platform::Forms
