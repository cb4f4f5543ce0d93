#include "app/ImageScaler.h"

#include "app/Texts.h"
#include "platform/media/FileRewrite.h"
#include "platform/media/ImageError.h"
#include "platform/media/JpegRewrite.h"

ImageScaleResult ImageScaler::ScaleAndRotate(const std::string& path)
{
    namespace Media = Platform::Media;

    const auto photo = Media::ReadFileBytes(path);
    Media::RewrittenJpeg rewritten;
    try {
        rewritten = Media::RewriteJpeg(photo, {.MaxSide = MaxSide, .Quality = Quality});
    } catch (const Media::UnsupportedOrientationError&) {
        throw Media::ImageError(Texts::OrientationErrorMessage);
    }
    Media::ReplaceFileContents(path, rewritten.Jpeg);

    ImageScaleResult result;
    result.Succeeded = true;
    result.IsLandscape = rewritten.StoredWidth > rewritten.StoredHeight;
    return result;
}
