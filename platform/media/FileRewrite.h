#pragma once

#include "platform/media/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <span>

namespace Platform::Media {

// The whole file; ImageError when it cannot be read.
ByteBuffer ReadFileBytes(const std::filesystem::path& path);

// Replaces the file's content as one step: the bytes go to a new file in the same folder, are flushed to
// disk, and that file is renamed over the original. When any step fails the original is untouched, the
// partial file is removed and ImageError is thrown. The original's permission bits are kept.
void ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace Platform::Media
