#include "platform/storage/StorageError.h"

#include <cstring>

namespace Platform::Storage {

std::string DescribeSystemError(const std::string& what, int errorNumber) {
    return what + ": " + std::strerror(errorNumber);
}

} // namespace Platform::Storage
