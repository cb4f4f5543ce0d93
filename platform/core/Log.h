#pragma once

#include <exception>
#include <functional>
#include <string_view>

namespace Platform {

// The diagnostic log: takes a text or an error. Lines go to standard error unless a sink is installed
// (tests install one to see what was written). A line is written with its control characters, stray bytes
// and backslashes escaped (\n, \r, \t, \xNN, \\), so a text from outside cannot drive the terminal or forge a
// line. Callers never pass secrets: the login token stays out.
class Log {
public:
    using Sink = std::function<void(std::string_view line)>;

    static void WriteLine(std::string_view text);
    static void WriteLine(const std::exception& error);
    static void WriteLine(std::exception_ptr error);

    // Returns the sink that was installed before; an empty sink restores standard error.
    static Sink SetSink(Sink sink);
};

} // namespace Platform
