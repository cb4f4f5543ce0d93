#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Http {

// A request that could not be completed: no connection, a refused or dropped connection, a TLS failure (an
// untrusted certificate, a host-name mismatch), a scheme or address that is not allowed, a transfer that
// stopped. A response with a non-success status is not an error of its own; EnsureSuccessStatusCode makes
// it one, with the status.
class HttpRequestException : public std::runtime_error {
public:
    explicit HttpRequestException(const std::string& message, int statusCode = 0)
        : std::runtime_error(message), statusCode_(statusCode) {}

    // The response status when the error came from EnsureSuccessStatusCode, else 0.
    int StatusCode() const { return statusCode_; }

private:
    int statusCode_;
};

// The client's time-out ran out before the response was complete.
class HttpTimeoutException : public HttpRequestException {
public:
    using HttpRequestException::HttpRequestException;
};

// A header name or value that the protocol does not allow: an empty name, a name with separators, a value with
// CR, LF or another control character. Raised when the header is added, so that nothing is ever sent with it.
class HeaderFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// A URI text that is not an absolute http or https URI (base addresses) or not a valid reference.
class UriFormatException : public std::invalid_argument {
public:
    using std::invalid_argument::invalid_argument;
};

// Typed reading of a body whose content type is not JSON.
class UnsupportedMediaTypeException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace Platform::Http
