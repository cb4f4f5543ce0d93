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
    return dispatcher && !dispatcher->IsCurrentThread();
}

double Device::GetNamedSize(NamedSize size, const BindableObject* target) {
    bool button = target && dynamic_cast<const Button*>(target);
    if (RuntimePlatform() == Android) {
        switch (size) {
        case NamedSize::Default:
            return 14;
        case NamedSize::Micro:
            return 10;
        case NamedSize::Small:
            return 14;
        case NamedSize::Medium:
            return 17;
        case NamedSize::Large:
            return 22;
        case NamedSize::Body:
            return 16;
        case NamedSize::Header:
            return 96;
        case NamedSize::Title:
            return 24;
        case NamedSize::Subtitle:
            return 16;
        case NamedSize::Caption:
            return 12;
        }
    }
    switch (size) {
    case NamedSize::Default:
        return button ? 15 : 17;
    case NamedSize::Micro:
        return 12;
    case NamedSize::Small:
        return 14;
    case NamedSize::Medium:
        return 17;
    case NamedSize::Large:
        return 22;
    case NamedSize::Body:
        return 17;
    case NamedSize::Header:
        return 23;
    case NamedSize::Title:
        return 28;
    case NamedSize::Subtitle:
        return 20;
    case NamedSize::Caption:
        return 12;
    }
    return 17;
}

double Device::ParseFontSize(std::string_view text, const BindableObject* target) {
    auto trimmed = TextParsing::Trim(text);
    if (!trimmed.empty() && (std::isalpha(static_cast<unsigned char>(trimmed.front())) != 0)) {
        try {
            return GetNamedSize(ParseEnum<NamedSize>(trimmed), target);
        } catch (const FormatError&) {
            throw FormatError("'" + std::string(text) + "' is not a font size");
        }
    }
    auto size = TextParsing::ParseDouble(trimmed, "a font size");
    if (size < 0)
        throw FormatError("'" + std::string(text) + "' is not a font size");
    return size;
}

} // namespace Platform::Forms
