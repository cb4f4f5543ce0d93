#pragma once

#include "platform/media/ByteBuffer.h"

#include <cstddef>
#include <cstdint>

namespace Platform::Media {

// Packed 8-bit RGB, rows top to bottom, no padding.
struct Bitmap {
    static constexpr int Channels = 3;

    int Width = 0;
    int Height = 0;
    ByteBuffer Pixels;

    Bitmap() = default;
    // Every pass that makes a bitmap writes all of it, so its pages are mapped up front.
    Bitmap(int width, int height)
        : Width(width), Height(height),
          Pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels,
                 ByteBuffer::Pages::UpFront)
    {
    }

    // A bitmap of width x height in the memory of spare when it is large enough, with whatever bytes spare
    // left there: for passes that write every pixel.
    static Bitmap Reuse(Bitmap&& spare, int width, int height)
    {
        Bitmap result;
        result.Width = width;
        result.Height = height;
        result.Pixels = ByteBuffer::Reuse(std::move(spare.Pixels),
                                          static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * Channels);
        spare = Bitmap();
        return result;
    }

    std::uint8_t* Row(int y) { return Pixels.data() + static_cast<std::size_t>(y) * Width * Channels; }
    const std::uint8_t* Row(int y) const { return Pixels.data() + static_cast<std::size_t>(y) * Width * Channels; }
    std::uint8_t* At(int x, int y) { return Row(y) + static_cast<std::size_t>(x) * Channels; }
    const std::uint8_t* At(int x, int y) const { return Row(y) + static_cast<std::size_t>(x) * Channels; }
};

} // namespace Platform::Media
