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

} // namespace Platform::Media
