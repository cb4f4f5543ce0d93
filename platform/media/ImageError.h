#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Media {

// A picture that cannot be read, drawn or written. Callers that rewrite files rely on it being thrown
// before anything on disk has changed.
class ImageError : public std::runtime_error {
public:
    explicit ImageError(const std::string& message) : std::runtime_error(message) {}
};

// The orientation recorded with a picture is none of the eight that exist.
class UnsupportedOrientationError : public ImageError {
public:
    explicit UnsupportedOrientationError(const std::string& message) : ImageError(message) {}
};

} // namespace Platform::Media
