#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Media {

// The camera cannot be used: the user refused the permission, or the capture failed.
class CameraError : public std::runtime_error {
public:
    explicit CameraError(const std::string& message) : std::runtime_error(message) {}
};

} // namespace Platform::Media
