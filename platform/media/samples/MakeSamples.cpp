// Writes the camera stand-in's sample photos: parcels with a Code 128 label, held in different ways, each
// stored as a camera stores it (pixels as the sensor saw them, the orientation in EXIF).
//   media_make_samples <folder>
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/samples/SampleScene.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <filesystem>
#include <fstream>
#include <iostream>

namespace {

using namespace Platform::Media;

struct Sample {
    const char* Name;
    const char* Code;
    ImageOrientation Orientation;
    int Width, Height; // upright
};

std::vector<bool> Code128Modules(const std::string& text)
{
    const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode(text, 0, 1);
    std::vector<bool> modules(matrix.width());
    for (int x = 0; x < matrix.width(); ++x)
        modules[x] = matrix.get(x, 0);
    return modules;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: media_make_samples <folder>\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const Sample samples[] = {
        {"parcel-1-up.jpg", "PKG-100231", ImageOrientation::Up, 1280, 960},
        {"parcel-2-right.jpg", "PKG-100232", ImageOrientation::Right, 960, 1280},
        {"parcel-3-down.jpg", "PKG-100233", ImageOrientation::Down, 1280, 960},
        {"parcel-4-left.jpg", "PKG-100234", ImageOrientation::Left, 960, 1280},
        // A shipping label whose code the Cargomind sandbox knows: the code lookup's scan reads it first.
        {"label-1-up.jpg", "00340123450000000017", ImageOrientation::Up, 1280, 960},
    };
    std::uint32_t seed = 11;
    for (const Sample& sample : samples) {
        Bitmap upright = Samples::RenderScene(sample.Width, sample.Height, seed++);
        Samples::Area label = Samples::LabelArea(sample.Width, sample.Height);
        // Bars in the middle of the label, with a quiet zone of a tenth on each side.
        Samples::DrawBars(upright, {label.X + label.Width / 10, label.Y + label.Height / 5, label.Width * 8 / 10, label.Height * 3 / 5},
                          Code128Modules(sample.Code));
        const auto jpeg = EncodeJpeg(Samples::StoredAs(upright, sample.Orientation), 88, MakeExifPayload(sample.Orientation));
        std::ofstream(folder / sample.Name, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
        std::cout << sample.Name << ": " << sample.Code << ", " << jpeg.size() << " bytes\n";
    }
    return 0;
}
