#pragma once

// Camera frames with codes drawn by the barcode library's own writer: on a clean white frame, on a
// photo-like scene under uneven light with noise and blur, and turned.

#include "platform/media/Bitmap.h"
#include "platform/media/ImageDrawing.h"
#include "platform/media/samples/SampleScene.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <string>

namespace Frames {

using Platform::Media::Bitmap;

inline ZXing::BitMatrix Encode(ZXing::BarcodeFormat format, const std::string& text, int width, int height)
{
    return ZXing::MultiFormatWriter(format).setMargin(0).encode(text, width, height);
}

// The matrix drawn black on white into the frame with its top-left corner at (x, y), each module
// `scale` pixels wide (and tall, for two-dimensional codes; one-dimensional ones are stretched to height).
inline void Draw(Bitmap& frame, const ZXing::BitMatrix& code, int x, int y, int scale, int height = 0)
{
    const int drawnHeight = height > 0 ? height : code.height() * scale;
    for (int dy = 0; dy < drawnHeight; ++dy)
        for (int dx = 0; dx < code.width() * scale; ++dx) {
            const int row = height > 0 ? (code.height() == 1 ? 0 : dy * code.height() / drawnHeight) : dy / scale;
            std::memset(frame.At(x + dx, y + dy), code.get(dx / scale, row) ? 20 : 245, 3);
        }
}

inline Bitmap White(int width, int height)
{
    Bitmap frame(width, height);
    std::memset(frame.Pixels.data(), 245, frame.Pixels.size());
    return frame;
}

// A Code 128 centred on a white 640 x 480 frame, with a quiet zone.
inline Bitmap PlainCode128(const std::string& text)
{
    Bitmap frame = White(640, 480);
    const auto code = Encode(ZXing::BarcodeFormat::Code128, text, 0, 1);
    const int scale = std::max(1, 440 / code.width());
    Draw(frame, code, (640 - code.width() * scale) / 2, 170, scale, 140);
    return frame;
}

// Another symbology centred on a white frame.
inline Bitmap PlainCode(ZXing::BarcodeFormat format, const std::string& text)
{
    Bitmap frame = White(640, 480);
    const bool linear = format == ZXing::BarcodeFormat::EAN13 || format == ZXing::BarcodeFormat::Code39;
    const auto code = Encode(format, text, 0, linear ? 1 : 0);
    const int scale = std::max(1, (linear ? 440 : 300) / code.width());
    Draw(frame, code, (640 - code.width() * scale) / 2, linear ? 170 : (480 - code.height() * scale) / 2, scale,
         linear ? 140 : 0);
    return frame;
}

// The sample scene with the code on the parcel's label, aimed at as a user aims a phone: the code across
// the middle of a 1280 x 720 frame, under light falling off towards one corner, with a soft focus, sensor
// noise and low contrast.
inline Bitmap PhotoLikeCode128(const std::string& text, std::uint32_t seed, double light = 0.6, double noise = 14)
{
    const int sceneWidth = 1600, sceneHeight = 1200, width = 1280, height = 720;
    const Bitmap scene = [&] {
        Bitmap picture = Platform::Media::Samples::RenderScene(sceneWidth, sceneHeight, seed);
        const auto area = Platform::Media::Samples::LabelArea(sceneWidth, sceneHeight);
        const auto code = Encode(ZXing::BarcodeFormat::Code128, text, 0, 1);
        std::vector<bool> modules(code.width());
        for (int x = 0; x < code.width(); ++x)
            modules[x] = code.get(x, 0);
        Platform::Media::Samples::DrawBars(
            picture, {area.X + area.Width / 10, area.Y + area.Height / 5, area.Width * 8 / 10, area.Height * 3 / 5}, modules);
        return picture;
    }();
    const auto area = Platform::Media::Samples::LabelArea(sceneWidth, sceneHeight);
    const int left = (sceneWidth - width) / 2;
    const int top = std::clamp(area.Y + area.Height / 2 - height / 2, 0, sceneHeight - height);

    // Pass 1: the window, softened by a 3x3 box blur.
    Bitmap frame(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c) {
                int sum = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        sum += scene.At(std::clamp(left + x + dx, 0, sceneWidth - 1),
                                        std::clamp(top + y + dy, 0, sceneHeight - 1))[c];
                frame.At(x, y)[c] = static_cast<std::uint8_t>(sum / 9);
            }

    // Pass 2: light falling from full at the top left to `light` at the bottom right, a lifted black, noise.
    std::mt19937 random(seed);
    std::normal_distribution<double> grain(0.0, noise);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const double fall = 1.0 - (1.0 - light) * (double(x) / width + double(y) / height) / 2.0;
            for (int c = 0; c < 3; ++c) {
                const double value = 40 + frame.At(x, y)[c] * 0.7 * fall + grain(random);
                frame.At(x, y)[c] = static_cast<std::uint8_t>(std::clamp(value, 0.0, 255.0));
            }
        }
    return frame;
}

// The frame turned by `degrees` about its centre (bilinear), the uncovered corners grey.
inline Bitmap Turned(const Bitmap& frame, double degrees)
{
    Bitmap turned(frame.Width, frame.Height);
    const double angle = degrees * std::numbers::pi / 180.0;
    const double c = std::cos(angle), s = std::sin(angle);
    const double cx = frame.Width / 2.0, cy = frame.Height / 2.0;
    for (int y = 0; y < frame.Height; ++y)
        for (int x = 0; x < frame.Width; ++x) {
            const double sx = c * (x - cx) + s * (y - cy) + cx;
            const double sy = -s * (x - cx) + c * (y - cy) + cy;
            std::uint8_t* out = turned.At(x, y);
            if (sx < 0 || sy < 0 || sx >= frame.Width - 1 || sy >= frame.Height - 1) {
                std::memset(out, 128, 3);
                continue;
            }
            const int x0 = static_cast<int>(sx), y0 = static_cast<int>(sy);
            const double fx = sx - x0, fy = sy - y0;
            for (int ch = 0; ch < 3; ++ch) {
                const double top = frame.At(x0, y0)[ch] * (1 - fx) + frame.At(x0 + 1, y0)[ch] * fx;
                const double bottom = frame.At(x0, y0 + 1)[ch] * (1 - fx) + frame.At(x0 + 1, y0 + 1)[ch] * fx;
                out[ch] = static_cast<std::uint8_t>(std::lround(top * (1 - fy) + bottom * fy));
            }
        }
    return turned;
}

// A quarter turn, as a camera held the other way delivers it.
inline Bitmap QuarterTurned(const Bitmap& frame)
{
    return Platform::Media::DrawUpright(frame, Platform::Media::ImageOrientation::Right);
}

} // namespace Frames
