#include "platform/media/JpegCodec.h"

#include "platform/media/ImageError.h"

#include <turbojpeg.h>

#include <cstdio> // before jpeglib.h, which uses FILE
#include <jpeglib.h>
#include <jerror.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <utility>
#include <vector>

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
        singleScan_ = !jpeg_has_multiple_scans(&info);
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

void JpegRowReader::SkipRows(int count)
{
    count = std::clamp(count, 0, height_ - 1 - std::min(rowsRead_, height_ - 1));
    if (count == 0)
        return;
    rowsRead_ += count;
    jpeg_decompress_struct& info = decoder_->Info;
    if (!stopped_ && !decoder_->Run([&] { jpeg_skip_scanlines(&info, static_cast<JDIMENSION>(count)); }))
        stopped_ = true;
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

namespace {

struct EncodeSettings {
    int Quality = 85;
    int Subsampling = TJSAMP_420;
    unsigned int RestartInterval = 0; // MCUs between restart markers; 0: none
};

struct EncodedStretch {
    ByteBuffer Bytes;
    std::size_t Size = 0;

    std::span<const std::uint8_t> View() const { return {Bytes.data(), Size}; }
};

// One stretch of rows encoded as a JPEG of its own, with the settings tjCompress2 uses for packed RGB (JFIF
// header, the standard Huffman tables, the fast DCT below quality 96). Errors jump back into Encode, as the
// decoder's do.
class StretchEncoder {
public:
    StretchEncoder()
    {
        info_.err = jpeg_std_error(&errors_);
        info_.client_data = this;
        errors_.error_exit = [](j_common_ptr info) { std::longjmp(static_cast<StretchEncoder*>(info->client_data)->failed_, 1); };
        errors_.output_message = [](j_common_ptr) {};
        destination_.init_destination = [](j_compress_ptr) {};
        destination_.empty_output_buffer = [](j_compress_ptr info) -> boolean {
            if (!static_cast<StretchEncoder*>(info->client_data)->Grow())
                ERREXIT1(info, JERR_OUT_OF_MEMORY, 0);
            return TRUE;
        };
        destination_.term_destination = [](j_compress_ptr) {};
    }
    ~StretchEncoder()
    {
        if (created_)
            jpeg_destroy_compress(&info_);
    }
    StretchEncoder(const StretchEncoder&) = delete;
    StretchEncoder& operator=(const StretchEncoder&) = delete;

    EncodedStretch Encode(const Bitmap& bitmap, int top, int rows, const EncodeSettings& settings)
    {
        // Room for a sixteenth of the raw bytes, about twice what a photo takes at quality 85, its pages mapped
        // in one call; the buffer doubles when that runs out.
        output_ = ByteBuffer(std::max<std::size_t>(std::size_t{64} << 10,
                                                   static_cast<std::size_t>(bitmap.Width) * rows * Bitmap::Channels / 16),
                             ByteBuffer::Pages::UpFront);
        std::vector<JSAMPROW> rowPointers(static_cast<std::size_t>(rows));
        for (int y = 0; y < rows; ++y)
            rowPointers[static_cast<std::size_t>(y)] = const_cast<JSAMPROW>(bitmap.Row(top + y));
        if (setjmp(failed_) != 0) {
            char text[JMSG_LENGTH_MAX] = {};
            errors_.format_message(reinterpret_cast<j_common_ptr>(&info_), text);
            throw ImageError(std::string("cannot encode the JPEG image: ") + text);
        }
        // Only library calls and plain values from here, so the jump skips no destructor.
        jpeg_create_compress(&info_);
        created_ = true;
        destination_.next_output_byte = output_.data();
        destination_.free_in_buffer = output_.size();
        info_.dest = &destination_;
        info_.image_width = static_cast<JDIMENSION>(bitmap.Width);
        info_.image_height = static_cast<JDIMENSION>(rows);
        info_.input_components = Bitmap::Channels;
        info_.in_color_space = JCS_EXT_RGB;
        jpeg_set_defaults(&info_);
        jpeg_set_quality(&info_, settings.Quality, TRUE);
        info_.dct_method = settings.Quality >= 96 ? JDCT_ISLOW : JDCT_FASTEST;
        info_.optimize_coding = FALSE;
        info_.restart_interval = settings.RestartInterval;
        jpeg_set_colorspace(&info_, JCS_YCbCr);
        const int factor = settings.Subsampling == TJSAMP_420 ? 2 : 1;
        info_.comp_info[0].h_samp_factor = factor;
        info_.comp_info[0].v_samp_factor = factor;
        for (int c = 1; c < 3; ++c) {
            info_.comp_info[c].h_samp_factor = 1;
            info_.comp_info[c].v_samp_factor = 1;
        }
        jpeg_start_compress(&info_, TRUE);
        jpeg_write_scanlines(&info_, rowPointers.data(), static_cast<JDIMENSION>(rows));
        jpeg_finish_compress(&info_);
        const std::size_t size = output_.size() - destination_.free_in_buffer;
        return {std::move(output_), size};
    }

private:
    // Called by the library when the buffer is full: twice the room, the bytes so far kept. False when the
    // memory is not to be had (the library's error then ends the encode; nothing may throw through it).
    bool Grow() noexcept
    {
        try {
            const std::size_t used = output_.size();
            ByteBuffer grown(used * 2, ByteBuffer::Pages::UpFront);
            std::memcpy(grown.data(), output_.data(), used);
            output_ = std::move(grown);
            destination_.next_output_byte = output_.data() + used;
            destination_.free_in_buffer = output_.size() - used;
            return true;
        } catch (const std::bad_alloc&) {
            return false;
        }
    }

    jpeg_compress_struct info_{};
    jpeg_error_mgr errors_{};
    jpeg_destination_mgr destination_{};
    std::jmp_buf failed_{};
    ByteBuffer output_;
    bool created_ = false;
};

// Where a JPEG's picture data starts (after its scan header) and where its frame header's height is, found by
// walking the marker segments of the encoder's own output, which ends with the end marker.
struct StretchLayout {
    std::size_t HeightAt = 0;
    std::size_t DataAt = 0;
};

StretchLayout FindLayout(std::span<const std::uint8_t> jpeg)
{
    StretchLayout layout;
    std::size_t at = 2;
    while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF) {
        const std::uint8_t marker = jpeg[at + 1];
        const std::size_t length = (std::size_t{jpeg[at + 2]} << 8) | jpeg[at + 3];
        if (marker == 0xC0)
            layout.HeightAt = at + 5;
        at += 2 + length;
        if (marker == 0xDA) {
            layout.DataAt = at;
            break;
        }
    }
    if (layout.HeightAt == 0 || layout.DataAt == 0 || layout.DataAt + 2 > jpeg.size()
        || jpeg[jpeg.size() - 2] != 0xFF || jpeg[jpeg.size() - 1] != 0xD9)
        throw ImageError("cannot encode the JPEG image: unexpected encoder output");
    return layout;
}

} // namespace

ByteBuffer EncodeJpeg(const Bitmap& bitmap, int quality, std::span<const std::uint8_t> exifPayload, int parts)
{
    if (bitmap.Width <= 0 || bitmap.Height <= 0)
        throw ImageError("cannot encode an empty picture");
    if (!exifPayload.empty() && (exifPayload.size() < 6 || exifPayload.size() > MaxExifPayload))
        throw ImageError("EXIF data does not fit one segment");
    if (bitmap.Width > JPEG_MAX_DIMENSION || bitmap.Height > JPEG_MAX_DIMENSION)
        throw ImageError("picture too large to encode");

    EncodeSettings settings;
    settings.Quality = std::clamp(quality, 1, 100);
    settings.Subsampling = settings.Quality >= 90 ? TJSAMP_444 : TJSAMP_420;

    // Stretches of whole MCU rows, one restart interval each: a restart resets the DC prediction, so each
    // stretch's picture data stands alone, and the stretches joined at restart markers are, byte for byte,
    // the single encode with that restart interval. Every stretch but the last has the same height.
    const int mcuSide = settings.Subsampling == TJSAMP_420 ? 16 : 8;
    const long long mcuRows = (bitmap.Height + mcuSide - 1) / mcuSide;
    const long long mcusPerRow = (bitmap.Width + mcuSide - 1) / mcuSide;
    const long long stretchMcuRows = (mcuRows + std::max(parts, 1) - 1) / std::max(parts, 1);
    const int stretches = static_cast<int>((mcuRows + stretchMcuRows - 1) / stretchMcuRows);
    // The restart interval is a 16-bit count of MCUs: a picture too wide for that is encoded whole.
    const bool split = stretches > 1 && stretchMcuRows * mcusPerRow <= 0xFFFF;
    const int stretchRows = split ? static_cast<int>(stretchMcuRows) * mcuSide : bitmap.Height;
    const int count = split ? stretches : 1;
    if (split)
        settings.RestartInterval = static_cast<unsigned int>(stretchMcuRows * mcusPerRow);

    std::vector<EncodedStretch> encoded(static_cast<std::size_t>(count));
    std::vector<std::exception_ptr> errors(static_cast<std::size_t>(count));
    auto encode = [&](int i) {
        try {
            const int top = i * stretchRows;
            StretchEncoder encoder;
            encoded[static_cast<std::size_t>(i)] =
                encoder.Encode(bitmap, top, std::min(stretchRows, bitmap.Height - top), settings);
        } catch (...) {
            errors[static_cast<std::size_t>(i)] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> threads;
        for (int i = 1; i < count; ++i)
            threads.emplace_back(encode, i);
        encode(0);
    }
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);

    // The first stretch's headers with the whole height, then each stretch's picture data after a restart
    // marker numbered on from the one before (they cycle through eight), then one end marker.
    std::vector<StretchLayout> layouts;
    std::size_t total = 0;
    for (const EncodedStretch& stretch : encoded) {
        const auto jpeg = stretch.View();
        layouts.push_back(FindLayout(jpeg));
        total += (layouts.size() == 1 ? jpeg.size() - 2 : jpeg.size() - 2 - layouts.back().DataAt + 2);
    }
    total += 2;

    // The EXIF segment goes in room left before the encoder's output: the start marker first, then the
    // segment over the encoder's own start marker's place.
    const std::size_t segment = exifPayload.empty() ? 0 : exifPayload.size() + 4;
    ByteBuffer result(segment + total, ByteBuffer::Pages::UpFront);
    std::uint8_t* out = result.data() + segment;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        const auto jpeg = encoded[i].View();
        if (i == 0) {
            std::memcpy(out, jpeg.data(), jpeg.size() - 2);
            out[layouts[0].HeightAt] = static_cast<std::uint8_t>(bitmap.Height >> 8);
            out[layouts[0].HeightAt + 1] = static_cast<std::uint8_t>(bitmap.Height & 0xFF);
            out += jpeg.size() - 2;
            continue;
        }
        *out++ = 0xFF;
        *out++ = static_cast<std::uint8_t>(0xD0 + ((i - 1) & 7));
        const std::size_t data = jpeg.size() - 2 - layouts[i].DataAt;
        std::memcpy(out, jpeg.data() + layouts[i].DataAt, data);
        out += data;
    }
    *out++ = 0xFF;
    *out++ = 0xD9;

    if (segment != 0) {
        out = result.data();
        out[0] = 0xFF;
        out[1] = 0xD8;
        const std::size_t length = exifPayload.size() + 2;
        out[2] = 0xFF;
        out[3] = 0xE1;
        out[4] = static_cast<std::uint8_t>(length >> 8);
        out[5] = static_cast<std::uint8_t>(length & 0xFF);
        std::memcpy(out + 6, exifPayload.data(), exifPayload.size());
    }
    return result;
}

} // namespace Platform::Media
