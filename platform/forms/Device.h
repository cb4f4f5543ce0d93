#pragma once

#include "platform/forms/Enums.h"
#include "platform/forms/Forward.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Forms {

// The device the app runs on, as the UI framework reports it, and the way back onto the UI thread.
class Device {
public:
    // The framework's platform names; RuntimePlatform() is one of them.
    static constexpr std::string_view iOS = "iOS";
    static constexpr std::string_view Android = "Android";

    // The app runs as its iOS build, so this is "iOS" unless a test picks the other platform.
    static std::string RuntimePlatform();
    static void SetRuntimePlatform(std::string_view platform);

    // Queues the action on the UI dispatcher (Platform::Dispatcher::Main()); it runs after the current step
    // has returned, in posting order, also when called on the UI thread. Throws std::logic_error when no UI
    // dispatcher is installed.
    static void BeginInvokeOnMainThread(std::function<void()> action);
    static bool IsInvokeRequired();

    // The size of a named font size for an element (a button's default size differs from a label's).
    static double GetNamedSize(NamedSize size, const BindableObject* target = nullptr);

    // A font size from markup: a named size ("Large") for the target element, or a number ("16").
    static double ParseFontSize(std::string_view text, const BindableObject* target = nullptr);
};

// A value that differs per platform (the markup's OnPlatform): the runtime platform's value when one is given,
// otherwise the default.
template <class T>
struct OnPlatform {
    std::optional<T> iOS;
    std::optional<T> Android;
    T Default{};

    T Resolve() const { return ResolveFor(Device::RuntimePlatform()); }
    T ResolveFor(std::string_view platform) const {
        if (platform == Device::iOS && iOS)
            return *iOS;
        if (platform == Device::Android && Android)
            return *Android;
        return Default;
    }
    operator T() const { return Resolve(); }

    friend bool operator==(const OnPlatform&, const OnPlatform&) = default;
};

} // namespace Platform::Forms
