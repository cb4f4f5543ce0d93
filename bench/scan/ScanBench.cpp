// Side-by-side comparison: frames per second through the scanner's frame path (FrameDecoder, with the code
// lookup's scanning options) against zxing-cpp's own ReadBarcode with the same options, on the same frames:
// the camera stand-in's sample photos as its viewfinder shows them (1280 x 960), and a 1920 x 1080 frame of a
// parcel with a Code 128 label. Every round runs both sides once over each frame set, in turned order
// (bench/common/PairedRuns.h); the verdict comes from the median of the per-round time ratios.
//
// Usage: scan_bench [rounds].
#include "bench/common/PairedRuns.h"
#include "platform/media/JpegRewrite.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/media/samples/SampleScene.h"
#include "platform/scanner/FrameDecoder.h"
#include "platform/scanner/FrameSource.h"

#include <ZXing/BitMatrix.h>
#include <ZXing/DecodeHints.h>
#include <ZXing/MultiFormatWriter.h>
#include <ZXing/ReadBarcode.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace Platform::Media;
using namespace Platform::Scanner;

constexpr int DefaultRounds = 15;
constexpr double RatioTarget = 1.1;
constexpr double FpsTarget = 30;
// Passes over a frame set per measurement, so one measurement lasts long enough to time.
constexpr int Passes = 20;

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The code lookup's options: Code 128 only, no try-harder.
ScanningOptions LookupOptions() {
    ScanningOptions options;
    options.PossibleFormats = {BarcodeFormat::Code128};
    return options;
}

// The viewfinder frames of the sample photos, as the scanner's camera source makes them.
std::vector<Bitmap> SampleFrames() {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(SamplePhotoSource::DefaultFolder()))
        if (entry.path().extension() == ".jpg")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Bitmap> frames;
    for (const auto& file : files)
        frames.push_back(DecodeUpright(ReadBytes(file), FrameSource::ViewfinderSide));
    return frames;
}

// A 1920 x 1080 parcel with a Code 128 label, drawn as the sample photos are.
Bitmap WideFrame() {
    Bitmap frame = Samples::RenderScene(1920, 1080, 41);
    const Samples::Area label = Samples::LabelArea(1920, 1080);
    const ZXing::BitMatrix matrix =
        ZXing::MultiFormatWriter(ZXing::BarcodeFormat::Code128).setMargin(0).encode("00340123450000000024", 0, 1);
    std::vector<bool> modules(static_cast<std::size_t>(matrix.width()));
    for (int x = 0; x < matrix.width(); ++x)
        modules[static_cast<std::size_t>(x)] = matrix.get(x, 0);
    Samples::DrawBars(frame, {label.X + label.Width / 10, label.Y + label.Height / 5, label.Width * 8 / 10, label.Height * 3 / 5},
                      modules);
    return frame;
}

struct Side {
    std::string Name;
    std::function<int(const Bitmap&)> Decode; // 1 when a code was found
};

// Seconds per frame over the set; `found` counts the frames with a code.
double TimeFrames(const Side& side, const std::vector<Bitmap>& frames, int& found) {
    found = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int pass = 0; pass < Passes; ++pass)
        for (const Bitmap& frame : frames)
            found += side.Decode(frame);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    found /= Passes;
    return seconds / (Passes * static_cast<double>(frames.size()));
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    const FrameDecoder decoder(LookupOptions());
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::Code128);
    hints.setTryHarder(false);
    hints.setTryDownscale(false);
    hints.setTryRotate(false);
    const std::vector<Side> sides{
        {"ours (FrameDecoder)", [&](const Bitmap& frame) { return decoder.Decode(frame) ? 1 : 0; }},
        {"zxing-cpp ReadBarcode", [&](const Bitmap& frame) {
             const ZXing::ImageView view(frame.Pixels.data(), frame.Width, frame.Height, ZXing::ImageFormat::RGB);
             return ZXing::ReadBarcode(view, hints).isValid() ? 1 : 0;
         }},
    };
    struct FrameSet {
        std::string Name;
        std::vector<Bitmap> Frames;
        bool FpsTarget;
    };
    const std::vector<FrameSet> sets{{"sample photos", SampleFrames(), true}, {"1920x1080", {WideFrame()}, false}};

    std::cout << "frames: sample photos " << sets[0].Frames.size() << " (" << sets[0].Frames[0].Width << "x"
              << sets[0].Frames[0].Height << " and turned), one 1920x1080; options: Code 128 only, no try-harder\n";
    std::cout << "rounds: " << rounds << ", " << Passes << " passes per measurement, both sides once per round in turned order\n\n";
    bool met = true;
    for (const auto& set : sets) {
        std::vector<int> found(sides.size());
        const auto times = Bench::Interleave(static_cast<int>(sides.size()), rounds, [&](int side) {
            return TimeFrames(sides[static_cast<std::size_t>(side)], set.Frames, found[static_cast<std::size_t>(side)]);
        });
        std::cout << set.Name << ":\n";
        for (std::size_t i = 0; i < sides.size(); ++i) {
            std::vector<double> fps;
            for (double seconds : times[i])
                fps.push_back(1 / seconds);
            const auto spread = Bench::SpreadOf(fps);
            std::string name = sides[i].Name;
            name.resize(24, ' ');
            std::cout << "  " << name << Bench::Describe(spread, 1) << " frames/s, codes found in " << found[i] << " of "
                      << set.Frames.size() << " frames";
            if (i == 0 && set.FpsTarget) {
                const bool fpsMet = spread.Median >= FpsTarget;
                met = met && fpsMet;
                std::cout << ", target >= " << Bench::Fixed(FpsTarget, 0) << (fpsMet ? "" : "  TARGET MISSED");
            }
            std::cout << '\n';
        }
        met = Bench::PrintRatio("time ours / zxing-cpp:", Bench::RatioSpread(times[0], times[1]),
                                {Bench::Target::Bound::AtMost, RatioTarget}) && met;
        std::cout << '\n';
    }
    std::cout << (met ? "targets met\n" : "TARGETS MISSED\n");
    return 0;
}
