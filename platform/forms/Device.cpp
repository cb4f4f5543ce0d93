/*
 * Reports the runtime platform, passes work to the main dispatcher and turns font sizes, named or
 * numeric, into numbers. The platform name is shared state behind a mutex; named sizes read it on
 * each call, so changing it affects later lookups.
 */
#include "platform/forms/Device.h"

#include "platform/forms/Button.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/TextParsing.h"
#include "platform/tasks/Dispatcher.h"

#include <cctype>
#include <mutex>
#include <stdexcept>

namespace Platform::Forms {
namespace {

std::mutex& PlatformMutex() {
    static std::mutex mutex;
    return mutex;
}

std::string& CurrentPlatform() {
    static std::string platform(Device::iOS);
    return platform;
}

} // namespace

std::string Device::RuntimePlatform() {
    std::lock_guard lock(PlatformMutex());
    return CurrentPlatform();
}

void Device::SetRuntimePlatform(std::string_view platform) {
    std::lock_guard lock(PlatformMutex());
    CurrentPlatform() = std::string(platform);
}

void Device::BeginInvokeOnMainThread(std::function<void()> action) {
    auto dispatcher = Dispatcher::Main();
    if (!dispatcher)
        throw std::logic_error("BeginInvokeOnMainThread: no UI dispatcher is installed");
    dispatcher->Post(std::move(action));
}

bool Device::IsInvokeRequired() {
    auto dispatcher = Dispatcher::Main();
    // False when no dispatcher is installed, the case in which BeginInvokeOnMainThread throws.
    return dispatcher && !dispatcher->IsCurrentThread();
}

double Device::GetNamedSize(NamedSize size, const BindableObject* target) {
    struct Sizes {
        double iOS;
        double android;
    };
    // Indexed by NamedSize: Default, Micro, Small, Medium, Large, Body, Header, Title, Subtitle, Caption.
    constexpr Sizes sizes[] = {{17, 14}, {12, 10}, {14, 14}, {17, 17}, {22, 22},
                               {17, 16}, {23, 96}, {28, 24}, {20, 16}, {12, 12}};
    // The enum value is the row number, so the table must keep the order of NamedSize: Header is
    // row 6 and gives 96 on Android, 23 otherwise.
    const auto& entry = sizes[static_cast<std::size_t>(size)];
    // Any name other than Android uses the iOS column, and the button's special size applies only
    // there.
    if (RuntimePlatform() == Android)
        return entry.android;
    // A button's default text is smaller than a label's.
    if (size == NamedSize::Default && target && dynamic_cast<const Button*>(target))
        return 15;
    return entry.iOS;
}

double Device::ParseFontSize(std::string_view text, const BindableObject* target) {
    auto trimmed = TextParsing::Trim(text);
    // A leading letter selects the named sizes, so "Large" is looked up while "16" goes to the
    // number parser, as does empty text.
    if (!trimmed.empty() && (std::isalpha(static_cast<unsigned char>(trimmed.front())) != 0)) {
        try {
            return GetNamedSize(ParseEnum<NamedSize>(trimmed), target);
        } catch (const FormatError&) {
            throw FormatError("'" + std::string(text) + "' is not a font size");
        }
    }
    auto size = TextParsing::ParseDouble(trimmed, "a font size");
    // Zero passes this check; a negative size is refused.
    if (size < 0)
        throw FormatError("'" + std::string(text) + "' is not a font size");
    return size;
}

} // namespace Platform::Forms
