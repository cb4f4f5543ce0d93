#include "app/ImageScaler.h"

#include "platform/media/FileRewrite.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegRewrite.h"

namespace {

// FIXME: belongs in app/Texts.h as OrientationErrorMessage once that file exists.
constexpr const char* OrientationErrorMessage = "The photo records an orientation that does not exist.";

} // namespace

ImageScaleResult ImageScaler::ScaleAndRotate(const std::string& path)
{
    namespace Media = Platform::Media;

    const auto photo = Media::ReadFileBytes(path);
    Media::RewrittenJpeg rewritten;
    try {
        rewritten = Media::RewriteJpeg(photo, {.MaxSide = MaxSide, .Quality = Quality});
    } catch (const Media::UnsupportedOrientationError&) {
        throw Media::ImageError(OrientationErrorMessage);
    }
    Media::ReplaceFileContents(path, rewritten.Jpeg);

    ImageScaleResult result;
    result.Succeeded = true;
    result.IsLandscape = rewritten.StoredWidth > rewritten.StoredHeight;
    return result;
}
