#pragma once

#include <cstdint>
#include <vector>

namespace Platform::Storage {
class Stream;
}

// Small operations on streams that the photo flows share.
class StreamHelper {
public:
    StreamHelper() = delete;

    // Every byte from the stream's current position to its end, read in chunks of ChunkSize so that a large
    // photo needs no buffer of its own size besides the result. The stream is neither rewound nor closed; an
    // error of its Read reaches the caller.
    static std::vector<std::uint8_t> ReadAllBytes(Platform::Storage::Stream& stream);

    static constexpr std::size_t ChunkSize = 16384;
};
