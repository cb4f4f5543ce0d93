#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>
#include <string>
#include <typeinfo>

namespace Platform {
namespace {

std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

} // namespace

void Log::WriteLine(std::string_view text) {
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(text);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void Log::WriteLine(const std::exception& error) {
    std::string line = typeid(error).name();
    line += ": ";
    line += error.what();
    WriteLine(std::string_view(line));
}

void Log::WriteLine(std::exception_ptr error) {
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        WriteLine(e);
    } catch (...) {
        WriteLine(std::string_view("unknown error"));
    }
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    auto previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

} // namespace Platform
