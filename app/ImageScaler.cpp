#include "app/ImageScaler.h"

#include "platform/media/FileRewrite.h"
#include "platform/media/JpegRewrite.h"

ImageScaleResult ImageScaler::ScaleAndRotate(const std::string& path)
{
    namespace Media = Platform::Media;

    const auto photo = Media::ReadFileBytes(path);
    const Media::RewrittenJpeg rewritten = Media::RewriteJpeg(photo, {.MaxSide = MaxSide, .Quality = Quality});
    Media::ReplaceFileContents(path, rewritten.Jpeg);

    ImageScaleResult result;
    result.Succeeded = true;
    result.IsLandscape = rewritten.StoredWidth > rewritten.StoredHeight;
    return result;
}
