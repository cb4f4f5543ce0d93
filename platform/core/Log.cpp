#include "platform/core/Log.h"

#include <cstddef>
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

// The length of the well-formed UTF-8 sequence of a printable character at the start of text; 0 for a
// control character (C0, DEL, or C1 written as U+0080-U+009F), a backslash, or a byte of no well-formed sequence.
std::size_t PrintableLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const auto continuation = [&](std::size_t i) { return i < text.size() && (byte(i) & 0xC0) == 0x80; };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return lead >= 0x20 && lead != 0x7F && lead != '\\' ? 1 : 0;
    if (lead >= 0xC2 && lead <= 0xDF)
        return continuation(1) && !(lead == 0xC2 && byte(1) < 0xA0) ? 2 : 0;
    if (lead >= 0xE0 && lead <= 0xEF) {
        if (!continuation(1) || !continuation(2))
            return 0;
        const bool overlong = lead == 0xE0 && byte(1) < 0xA0;
        const bool surrogate = lead == 0xED && byte(1) >= 0xA0;
        return overlong || surrogate ? 0 : 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        if (!continuation(1) || !continuation(2) || !continuation(3))
            return 0;
        const bool overlong = lead == 0xF0 && byte(1) < 0x90;
        const bool beyondUnicode = lead == 0xF4 && byte(1) >= 0x90;
        return overlong || beyondUnicode ? 0 : 4;
    }
    return 0;
}

// A line may carry what a user typed or a camera scanned: a control character written raw would let that text
// move the cursor, rewrite a terminal's screen or forge further lines. Each such byte is written as an escape
// (\n, \r, \t, \xNN), and a backslash as \\, so that every escape in the log stands for what it says.
std::string Escaped(std::string_view text) {
    static constexpr char Hex[] = "0123456789abcdef";
    std::string escaped;
    escaped.reserve(text.size() + 8);
    while (!text.empty()) {
        if (const std::size_t length = PrintableLength(text)) {
            escaped.append(text.substr(0, length));
            text.remove_prefix(length);
            continue;
        }
        const auto byte = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        switch (byte) {
        case '\\': escaped += "\\\\"; break;
        case '\n': escaped += "\\n"; break;
        case '\r': escaped += "\\r"; break;
        case '\t': escaped += "\\t"; break;
        default:
            escaped += "\\x";
            escaped += Hex[byte >> 4];
            escaped += Hex[byte & 0xF];
        }
    }
    return escaped;
}

} // namespace

void Log::WriteLine(std::string_view text) {
    const std::string line = Escaped(text);
    std::lock_guard lock(LogMutex());
    if (CurrentSink()) {
        CurrentSink()(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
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
