#include "platform/media/JpegCodec.h"

#include "platform/media/ImageError.h"

#include <turbojpeg.h>

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Platform::Media {

namespace {

constexpr std::size_t MaxExifPayload = 0xFFFF - 2;

struct HandleDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleDeleter>;

Handle NewDecompressor()
{
    Handle handle(tjInitDecompress());
    if (!handle)
        throw ImageError(std::string("cannot start the JPEG decoder: ") + tjGetErrorStr2(nullptr));
    return handle;
}

unsigned long CheckedSize(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.empty())
        throw ImageError("not a JPEG image: no data");
    if (jpeg.size() > std::numeric_limits<unsigned long>::max())
        throw ImageError("not a JPEG image: too large");
    return static_cast<unsigned long>(jpeg.size());
}

JpegInfo ReadHeader(void* handle, std::span<const std::uint8_t> jpeg)
{
    int width = 0, height = 0, subsampling = 0, colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), CheckedSize(jpeg), &width, &height, &subsampling, &colorspace) != 0)
        throw ImageError(std::string("not a JPEG image: ") + tjGetErrorStr2(handle));
    if (width <= 0 || height <= 0)
        throw ImageError("not a JPEG image: empty picture");
    return {width, height};
}

tjscalingfactor ChooseScaling(const JpegInfo& header, int minWidth, int minHeight)
{
    const tjscalingfactor full{1, 1};
    if (minWidth <= 0 && minHeight <= 0)
        return full;
    int count = 0;
    const tjscalingfactor* factors = tjGetScalingFactors(&count);
    tjscalingfactor best = full;
    double bestValue = 1.0;
    for (int i = 0; i < count; ++i) {
        const tjscalingfactor f = factors[i];
        const double value = static_cast<double>(f.num) / f.denom;
        if (value > 1.0 || value >= bestValue)
            continue;
        if (TJSCALED(header.Width, f) >= minWidth && TJSCALED(header.Height, f) >= minHeight) {
            best = f;
            bestValue = value;
        }
    }
    return best;
}

} // namespace

// libjpeg reports a fatal error through error_exit, which must not return. It jumps back into Run, which
// throws from there: an exception must not unwind through the library's C frames.
struct JpegRowReader::Decoder {
    jpeg_decompress_struct Info{};
    jpeg_error_mgr Errors{};
    std::jmp_buf Failed{};

    Decoder()
    {
        Info.err = jpeg_std_error(&Errors);
        Info.client_data = this;
        Errors.error_exit = [](j_common_ptr info) { std::longjmp(static_cast<Decoder*>(info->client_data)->Failed, 1); };
        // Warnings (a damaged stretch, extra bytes) still give a picture, as DecodeJpeg's do, and print nothing.
        Errors.output_message = [](j_common_ptr) {};
    }
    ~Decoder() { jpeg_destroy_decompress(&Info); }

    // Runs call, which holds only library calls and plain values, so the jump skips no destructor. False
    // when a fatal error follows a warning: the whole decode then keeps what it has (the rows not decoded
    // stay black), so the picture stands here too.
    template <typename Call>
    bool Run(Call&& call)
    {
        if (setjmp(Failed) != 0) {
            if (Errors.num_warnings > 0)
                return false;
            char text[JMSG_LENGTH_MAX] = {};
            Errors.format_message(reinterpret_cast<j_common_ptr>(&Info), text);
            throw ImageError(std::string("cannot decode the JPEG image: ") + text);
        }
        call();
        return true;
    }
};

JpegRowReader::JpegRowReader(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight)
    : decoder_(std::make_unique<Decoder>())
{
    // The header is read as DecodeJpeg reads it, so a file that is not a JPEG fails with the same words.
    const JpegInfo header = ReadJpegInfo(jpeg);
    const tjscalingfactor scaling = ChooseScaling(header, minWidth, minHeight);
    width_ = TJSCALED(header.Width, scaling);
    height_ = TJSCALED(header.Height, scaling);
    jpeg_decompress_struct& info = decoder_->Info;
    stopped_ = !decoder_->Run([&] {
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, jpeg.data(), CheckedSize(jpeg));
        jpeg_read_header(&info, TRUE);
        info.scale_num = static_cast<unsigned int>(scaling.num);
        info.scale_denom = static_cast<unsigned int>(scaling.denom);
        info.out_color_space = JCS_RGB;
        info.dct_method = JDCT_ISLOW;
        jpeg_start_decompress(&info);
    });
    if (!stopped_ && (static_cast<int>(info.output_width) != width_ || static_cast<int>(info.output_height) != height_))
        throw ImageError("cannot decode the JPEG image: its scaled size differs between the decoders");
}

JpegRowReader::~JpegRowReader() = default;

void JpegRowReader::ReadRow(std::uint8_t* row)
{
    if (rowsRead_ >= height_)
        throw ImageError("no rows left in the JPEG image");
    ++rowsRead_;
    jpeg_decompress_struct& info = decoder_->Info;
    JSAMPROW rows[] = {row};
    if (stopped_ || !decoder_->Run([&] { jpeg_read_scanlines(&info, rows, 1); })) {
        stopped_ = true;
        std::memset(row, 0, static_cast<std::size_t>(width_) * Bitmap::Channels);
        return;
    }
    if (rowsRead_ == height_)
        stopped_ = !decoder_->Run([&] { jpeg_finish_decompress(&info); });
}

JpegInfo ReadJpegInfo(std::span<const std::uint8_t> jpeg)
{
    const Handle handle = NewDecompressor();
    return ReadHeader(handle.get(), jpeg);
}

Bitmap DecodeJpeg(std::span<const std::uint8_t> jpeg, int minWidth, int minHeight)
{
    const Handle handle = NewDecompressor();
    const JpegInfo header = ReadHeader(handle.get(), jpeg);
    const tjscalingfactor scaling = ChooseScaling(header, minWidth, minHeight);

    Bitmap bitmap(TJSCALED(header.Width, scaling), TJSCALED(header.Height, scaling));
    // Warnings (a damaged stretch, extra bytes) still give a picture, as the platform's decoder does;
    // only errors that stop decoding fail.
    if (tjDecompress2(handle.get(), jpeg.data(), CheckedSize(jpeg), bitmap.Pixels.data(), bitmap.Width,
                      bitmap.Width * Bitmap::Channels, bitmap.Height, TJPF_RGB, 0) != 0
        && tjGetErrorCode(handle.get()) == TJERR_FATAL)
        throw ImageError(std::string("cannot decode the JPEG image: ") + tjGetErrorStr2(handle.get()));
    return bitmap;
}

ByteBuffer EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload)
{
    if (bitmap.Width <= 0 || bitmap.Height <= 0)
        throw ImageError("cannot encode an empty picture");
    if (!exifPayload.empty() && (exifPayload.size() < 6 || exifPayload.size() > MaxExifPayload))
        throw ImageError("EXIF data does not fit one segment");
    Handle handle(tjInitCompress());
    if (!handle)
        throw ImageError(std::string("cannot start the JPEG encoder: ") + tjGetErrorStr2(nullptr));

    quality = std::clamp(quality, 1, 100);
    const int subsampling = quality >= 90 ? TJSAMP_444 : TJSAMP_420;
    // The encoder writes into a buffer of its worst-case size, after room for the EXIF segment; pages it
    // never reaches are never touched.
    const std::size_t segment = exifPayload.empty() ? 0 : exifPayload.size() + 4;
    const unsigned long capacity = tjBufSize(bitmap.Width, bitmap.Height, subsampling);
    if (capacity == static_cast<unsigned long>(-1))
        throw ImageError("picture too large to encode");
    ByteBuffer result(segment + capacity);
    unsigned char* output = result.data() + segment;
    unsigned long size = capacity;
    if (tjCompress2(handle.get(), bitmap.Pixels.data(), bitmap.Width, bitmap.Width * Bitmap::Channels, bitmap.Height,
                    TJPF_RGB, &output, &size, subsampling, quality, TJFLAG_NOREALLOC) != 0)
        throw ImageError(std::string("cannot encode the JPEG image: ") + tjGetErrorStr2(handle.get()));

    if (segment != 0) {
        // Start marker first, then the EXIF segment over the encoder's own start marker's old place.
        std::uint8_t* out = result.data();
        out[0] = 0xFF;
        out[1] = 0xD8;
        const std::size_t length = exifPayload.size() + 2;
        out[2] = 0xFF;
        out[3] = 0xE1;
        out[4] = static_cast<std::uint8_t>(length >> 8);
        out[5] = static_cast<std::uint8_t>(length & 0xFF);
        std::memcpy(out + 6, exifPayload.data(), exifPayload.size());
    }
    result.Truncate(segment + size);
    return result;
}

} // namespace Platform::Media
