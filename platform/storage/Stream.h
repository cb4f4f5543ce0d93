#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Platform::Storage {

// A sequence of bytes that can be read, written or both, in the shape the app's code expects of the
// platform's streams: Read returns how many bytes it gave (0 at the end, possibly fewer than asked), Write
// writes everything or throws. Operations on a closed stream, or ones the stream cannot do, throw StorageError.
class Stream {
public:
    virtual ~Stream() = default;

    [[nodiscard]] virtual bool CanRead() const = 0;
    [[nodiscard]] virtual bool CanWrite() const = 0;

    virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
    virtual void Write(std::span<const std::uint8_t> bytes) = 0;

    [[nodiscard]] virtual std::int64_t Length() const = 0;
    [[nodiscard]] virtual std::int64_t Position() const = 0;
    virtual void SetPosition(std::int64_t position) = 0;

    // Writes buffered bytes through; streams without a buffer of their own have nothing to do.
    virtual void Flush() {}
    // Releases what the stream holds. Closing twice is harmless.
    virtual void Close() = 0;

protected:
    Stream() = default;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;
};

} // namespace Platform::Storage
