#pragma once

#include "platform/storage/Stream.h"

#include <filesystem>

namespace Platform::Storage {

enum class FileAccess {
    Read,
    ReadAndWrite,
};

// A stream over an open file. It reads and writes the file directly (no buffer of its own), so what was
// written is in the file once Write returns; Flush also forces it to the disk.
class FileStream final : public Stream {
public:
    // Opens an existing file. Throws NotFoundError when there is none, StorageError when it cannot be opened.
    FileStream(const std::filesystem::path& path, FileAccess access);
    ~FileStream() override;

    [[nodiscard]] bool CanRead() const override;
    [[nodiscard]] bool CanWrite() const override;
    std::size_t Read(std::span<std::uint8_t> buffer) override;
    void Write(std::span<const std::uint8_t> bytes) override;
    [[nodiscard]] std::int64_t Length() const override;
    [[nodiscard]] std::int64_t Position() const override;
    void SetPosition(std::int64_t position) override;
    void Flush() override;
    void Close() override;

private:
    int OpenDescriptor(const char* operation) const;

    std::filesystem::path path_;
    FileAccess access_;
    int fd_ = -1;
};

} // namespace Platform::Storage
