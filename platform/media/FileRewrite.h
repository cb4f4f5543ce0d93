#pragma once

#include "platform/media/ByteBuffer.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

namespace Platform::Media {

// The whole file; ImageError when it cannot be read.
ByteBuffer ReadFileBytes(const std::filesystem::path& path);

// The rest of a file already open for reading, up to its end; `path` only names it in an ImageError. The
// descriptor stays open.
ByteBuffer ReadFileBytes(int descriptor, const std::filesystem::path& path);

// Replaces the file's content as one step: the bytes go to a new file in the same folder, are flushed to
// disk, and that file is renamed over the original. When any step fails the original is untouched, the
// partial file is removed and ImageError is thrown. The original's permission bits are kept.
void ReplaceFileContents(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

// Writes the bytes as a new file named `name` in the folder (created when missing), or, when that name is
// taken, as name_1, name_2, ... before the extension; nothing is ever overwritten. The file appears complete
// or not at all. Returns its path; ImageError when it cannot be written.
std::filesystem::path WriteNewFile(const std::filesystem::path& folder, const std::string& name,
                                   std::span<const std::uint8_t> bytes);

} // namespace Platform::Media
