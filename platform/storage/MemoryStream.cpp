/*
 * Implements a stream over a byte vector with one position shared by reading and writing. Closing
 * only sets a flag: the stream operations then throw, but the bytes remain for ToArray.
 */
#include "platform/storage/MemoryStream.h"

#include "platform/storage/StorageError.h"

#include <algorithm>
#include <string>

namespace Platform::Storage {

// The position starts at 0 even when bytes are given, so a first write overwrites them from the
// start instead of appending.
MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes, bool writable)
    : bytes_(std::move(bytes)), writable_(writable) {}

bool MemoryStream::CanRead() const {
    return !closed_;
}

bool MemoryStream::CanWrite() const {
    return !closed_ && writable_;
}

void MemoryStream::ThrowIfClosed(const char* operation) const {
    if (closed_)
        throw StorageError(std::string("cannot ") + operation + " a memory stream: the stream is closed");
}

std::size_t MemoryStream::Read(std::span<std::uint8_t> buffer) {
    ThrowIfClosed("read");
    // The position may lie past the end. Returning first keeps the unsigned subtraction below from
    // wrapping, as 3 - 5 would.
    if (position_ >= bytes_.size())
        return 0;
    // With 10 bytes, position 8 and a buffer of 4, only 2 bytes are copied.
    std::size_t count = std::min(buffer.size(), bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), count, buffer.begin());
    position_ += count;
    return count;
}

void MemoryStream::Write(std::span<const std::uint8_t> bytes) {
    ThrowIfClosed("write");
    if (!writable_)
        throw StorageError("cannot write a read-only memory stream");
    // Writing past the end fills the gap with zeros, as seeking beyond the end and writing does in a file.
    if (position_ + bytes.size() > bytes_.size())
        bytes_.resize(position_ + bytes.size());
    // With 3 bytes held and position 5, writing 2 bytes first grows the vector to 7, leaving zeros
    // at indexes 3 and 4. A write inside the existing bytes replaces them and keeps what follows.
    std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(position_));
    position_ += bytes.size();
}

std::int64_t MemoryStream::Length() const {
    ThrowIfClosed("measure");
    return static_cast<std::int64_t>(bytes_.size());
}

std::int64_t MemoryStream::Position() const {
    ThrowIfClosed("seek in");
    return static_cast<std::int64_t>(position_);
}

void MemoryStream::SetPosition(std::int64_t position) {
    ThrowIfClosed("seek in");
    if (position < 0)
        throw StorageError("cannot seek in a memory stream: negative position");
    position_ = static_cast<std::size_t>(position);
}

void MemoryStream::Close() {
    // The bytes stay: ToArray still answers after Close, as callers that close before copying expect.
    closed_ = true;
}

std::vector<std::uint8_t> MemoryStream::ToArray() const {
    return bytes_;
}

} // namespace Platform::Storage
