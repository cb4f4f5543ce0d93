/*
 * Finds, reads and writes the EXIF block of a JPEG, mainly its orientation. FindExifPayload walks
 * the segments and returns a view into the caller's bytes; ReadOrientation parses that view with
 * libexif. MakeExifPayload builds a new block and RewriteExifPayload edits an existing one, both
 * through SetOrientation and SaveExif. Numbers inside a block follow its own byte order, so every
 * read and write of a value asks the ExifData for it.
 */
#include "platform/media/ExifMetadata.h"

#include "platform/media/ImageError.h"

#include <libexif/exif-data.h>
#include <libexif/exif-entry.h>
#include <libexif/exif-utils.h>

#include <algorithm>
#include <vector>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Platform::Media {

namespace {

constexpr std::uint8_t MarkerStart = 0xFF;
constexpr std::uint8_t StartOfImage = 0xD8;
constexpr std::uint8_t StartOfScan = 0xDA;
constexpr std::uint8_t App1 = 0xE1;
constexpr std::uint8_t ExifSignature[] = {'E', 'x', 'i', 'f', 0, 0};

struct ExifDataDeleter {
    void operator()(ExifData* data) const { exif_data_unref(data); }
};
using ExifDataPtr = std::unique_ptr<ExifData, ExifDataDeleter>;

// The payload must still begin with the Exif signature, which libexif expects. One from
// FindExifPayload has at most 65533 bytes, so the cast to unsigned int keeps its size.
ExifDataPtr LoadExif(std::span<const std::uint8_t> payload)
{
    ExifDataPtr data(exif_data_new());
    if (!data)
        throw ImageError("out of memory reading EXIF data");
    // Read the block as it is: enforcing the EXIF standard would add and "fix" tags that we then write back.
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), payload.data(), static_cast<unsigned int>(payload.size()));
    return data;
}

std::vector<std::uint8_t> SaveExif(ExifData* data)
{
    unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_data_save_data(data, &bytes, &size);
    // libexif hands over a malloc'd buffer, so it is freed with free, also when the check below
    // throws or the copy fails.
    std::unique_ptr<unsigned char, decltype(&std::free)> owner(bytes, &std::free);
    if (!bytes || size == 0)
        throw ImageError("cannot write EXIF data");
    return {bytes, bytes + size};
}

// Returns a borrowed pointer: the content owns the entry, which lives as long as the content keeps
// it.
ExifEntry* EnsureEntry(ExifContent* content, ExifTag tag)
{
    if (ExifEntry* entry = exif_content_get_entry(content, tag))
        return entry;
    ExifEntry* entry = exif_entry_new();
    if (!entry)
        throw ImageError("out of memory writing EXIF data");
    // Must come before the initialize call, which finds the byte order through the entry's parent.
    exif_content_add_entry(content, entry); // takes its own reference
    exif_entry_initialize(entry, tag);
    exif_entry_unref(entry);
    return entry;
}

// Overwrites the first component in the format the entry already has, SHORT or LONG. An absent
// entry is not added, and one of another format or too small stays as it is.
void SetShortIfPresent(ExifData* data, ExifIfd ifd, ExifTag tag, int value)
{
    ExifEntry* entry = exif_content_get_entry(data->ifd[ifd], tag);
    if (!entry || !entry->data || entry->components < 1)
        return;
    const ExifByteOrder order = exif_data_get_byte_order(data);
    if (entry->format == EXIF_FORMAT_SHORT && entry->size >= 2)
        exif_set_short(entry->data, order, static_cast<ExifShort>(value));
    else if (entry->format == EXIF_FORMAT_LONG && entry->size >= 4)
        exif_set_long(entry->data, order, static_cast<ExifLong>(value));
}

void SetOrientation(ExifData* data, ImageOrientation orientation)
{
    ExifEntry* entry = EnsureEntry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    // An entry that was already in the block can have any format or size; this check keeps the
    // two-byte write below inside its data.
    if (entry->format != EXIF_FORMAT_SHORT || entry->size < 2)
        throw ImageError("malformed EXIF orientation");
    exif_set_short(entry->data, exif_data_get_byte_order(data), static_cast<ExifShort>(ExifValueOf(orientation)));
}

} // namespace

std::span<const std::uint8_t> FindExifPayload(std::span<const std::uint8_t> jpeg)
{
    if (jpeg.size() < 4 || jpeg[0] != MarkerStart || jpeg[1] != StartOfImage)
        return {};
    std::size_t at = 2;
    // Four bytes must remain for the marker and its length. Running out of them ends the search
    // with an empty span.
    while (at + 4 <= jpeg.size()) {
        if (jpeg[at] != MarkerStart)
            return {};
        const std::uint8_t marker = jpeg[at + 1];
        if (marker == MarkerStart) { // fill byte
            // Moves one byte only, so in FF FF E1 the second FF becomes the start of the marker.
            ++at;
            continue;
        }
        // Compressed image data follows the scan header, so the walk by segment lengths has to
        // stop here.
        if (marker == StartOfScan)
            return {};
        // Big-endian, and it counts its own two bytes but not the marker. Bytes 01 2C give 300:
        // the payload is 298 bytes and the next marker lies 302 bytes on.
        const std::size_t length = (static_cast<std::size_t>(jpeg[at + 2]) << 8) | jpeg[at + 3];
        if (length < 2 || at + 2 + length > jpeg.size())
            return {};
        const auto payload = jpeg.subspan(at + 4, length - 2);
        // Other data can use App1 as well, so the signature decides; a segment without it is
        // skipped.
        if (marker == App1 && payload.size() >= sizeof ExifSignature
            && std::equal(std::begin(ExifSignature), std::end(ExifSignature), payload.begin()))
            return payload;
        at += 2 + length;
    }
    return {};
}

ImageOrientation ReadOrientation(std::span<const std::uint8_t> jpeg)
{
    const auto payload = FindExifPayload(jpeg);
    // No EXIF block, or a block without the tag, means upright; a tag that is present but
    // malformed throws instead.
    if (payload.empty())
        return ImageOrientation::Up;
    const ExifDataPtr data = LoadExif(payload);
    const ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION);
    if (!entry)
        return ImageOrientation::Up;
    if (entry->format != EXIF_FORMAT_SHORT || entry->components < 1 || !entry->data || entry->size < 2)
        throw ImageError("malformed EXIF orientation");
    return OrientationFromExif(exif_get_short(entry->data, exif_data_get_byte_order(data.get())));
}

std::vector<std::uint8_t> MakeExifPayload(ImageOrientation orientation)
{
    ExifDataPtr data(exif_data_new());
    if (!data)
        throw ImageError("out of memory writing EXIF data");
    // Motorola order is big-endian, so an orientation value of 6 is stored as 00 06.
    exif_data_set_byte_order(data.get(), EXIF_BYTE_ORDER_MOTOROLA);
    SetOrientation(data.get(), orientation);
    return SaveExif(data.get());
}

std::vector<std::uint8_t> RewriteExifPayload(std::span<const std::uint8_t> payload, ImageOrientation orientation,
                                             int width, int height)
{
    const ExifDataPtr data = LoadExif(payload);
    SetOrientation(data.get(), orientation);
    // The size tags are brought in line with the given width and height only where the block has
    // them.
    SetShortIfPresent(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, width);
    SetShortIfPresent(data.get(), EXIF_IFD_EXIF, EXIF_TAG_PIXEL_Y_DIMENSION, height);
    return SaveExif(data.get());
}

} // namespace Platform::Media
