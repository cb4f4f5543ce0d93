#pragma once

#include <stdexcept>

namespace Platform {

// A text that does not have the form a parser or formatter expects (a number, a date, a format text).
class FormatException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A value that has the right form but does not fit the type (a decimal beyond 96 bits, a date past year 9999).
class OverflowException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform
