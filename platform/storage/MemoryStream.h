#pragma once

#include "platform/storage/Stream.h"

#include <vector>

namespace Platform::Storage {

// A stream over bytes held in memory: growable when writable, as the platform's in-memory streams are.
class MemoryStream final : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes, bool writable = true);

    [[nodiscard]] bool CanRead() const override;
    [[nodiscard]] bool CanWrite() const override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::int64_t Length() const override;
    [[nodiscard]] std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    void Close() override;

    // A copy of all the bytes, whatever the position.
    [[nodiscard]] std::vector<std::uint8_t> ToArray() const;

private:
    void ThrowIfClosed(const char* operation) const;

    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
    bool writable_ = true;
    bool closed_ = false;
};

} // namespace Platform::Storage
