#pragma once

#include <stdexcept>
#include <string>

namespace Platform::Storage {

// Every failure of the storage layer: a file-system call that failed, a database that could not be opened or
// written, a name that would leave its folder. Messages name paths and keys, never stored values.
class StorageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The folder or file that was asked for does not exist.
class NotFoundError : public StorageError {
public:
    using StorageError::StorageError;
};

// Builds "<what>: <strerror(errorNumber)>".
[[nodiscard]] std::string DescribeSystemError(const std::string& what, int errorNumber);

} // namespace Platform::Storage
