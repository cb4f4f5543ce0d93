#include "app/StreamHelper.h"

#include "platform/storage/Stream.h"

#include <array>

std::vector<std::uint8_t> StreamHelper::ReadAllBytes(Platform::Storage::Stream& stream) {
    std::array<std::uint8_t, ChunkSize> buffer;
    std::vector<std::uint8_t> collected;
    for (;;) {
        const std::size_t read = stream.Read(buffer);
        if (read == 0)
            return collected;
        collected.insert(collected.end(), buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(read));
    }
}
