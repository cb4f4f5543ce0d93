// Side-by-side comparison: the app's photo scaler against vipsthumbnail and ImageMagick's convert on a
// 12-megapixel phone photo recorded Right (EXIF 6). Each run is a separate process; wall time is measured
// around spawn and wait, peak memory is the child's maximum resident set (wait4). Runs are interleaved so
// that drift of the machine hits every program alike. Prints medians, ratios and the output checks.
//
// NOTE: a spawned child's maximum resident set starts from its parent's peak (the child shares the parent's
// memory until it runs its program), so this process stays small until every run is done: the source photo
// is drawn by a child of its own (`--write-source`), and the outputs are only read afterwards.
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/samples/SampleScene.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Platform::Media;

constexpr int StoredWidth = 4032;
constexpr int StoredHeight = 3024;
constexpr int DefaultRuns = 9;
constexpr double TimeTargetVips = 0.6;
constexpr double TimeTargetConvert = 0.2;
constexpr double MemoryTargetMb = 64;

struct Measurement {
    double Seconds = 0;
    double PeakMb = 0;
};

struct Peer {
    std::string Name;
    std::vector<std::string> Arguments; // the program first
    fs::path Output;
    bool RewritesInput = false;         // ours works in place on a fresh copy of the source
    std::vector<Measurement> Runs;
};

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Measurement RunOnce(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) {
        std::cerr << "cannot start " << arguments[0] << '\n';
        std::exit(1);
    }
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << arguments[0] << " failed (status " << status << ")\n";
        std::exit(1);
    }
    return {std::chrono::duration<double>(end - start).count(), usage.ru_maxrss / 1024.0};
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Psnr(const Bitmap& a, const Bitmap& b)
{
    double sum = 0;
    for (std::size_t i = 0; i < a.Pixels.size(); ++i) {
        const double d = double(a.Pixels[i]) - double(b.Pixels[i]);
        sum += d * d;
    }
    const double mse = sum / a.Pixels.size();
    return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

// Upright means sky on top: the top tenth is bluer than it is green, the bottom tenth greener than blue.
bool LooksUpright(const Bitmap& b)
{
    auto mean = [&](int y0, int y1, int channel) {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < b.Width; ++x)
                sum += b.At(x, y)[channel];
        return sum / (double(y1 - y0) * b.Width);
    };
    const int tenth = b.Height / 10;
    return mean(0, tenth, 2) > mean(0, tenth, 1) && mean(b.Height - tenth, b.Height, 1) > mean(b.Height - tenth, b.Height, 2);
}

std::string Fixed(double value, int decimals)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

} // namespace

// A phone photo: 4032 x 3024 stored, held upright (so recorded Right), quality 92, orientation in EXIF.
void WriteSource(const fs::path& path)
{
    const Bitmap stored = Samples::StoredAs(Samples::RenderScene(StoredHeight, StoredWidth), ImageOrientation::Right);
    WriteBytes(path, EncodeJpeg(stored, 92, MakeExifPayload(ImageOrientation::Right)));
}

int main(int argc, char** argv)
{
    if (argc == 3 && std::string(argv[1]) == "--write-source") {
        WriteSource(argv[2]);
        return 0;
    }
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : DefaultRuns;
    const fs::path folder = fs::temp_directory_path() / ("photo_scale_bench." + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path source = folder / "source.jpg";
    RunOnce({fs::read_symlink("/proc/self/exe").string(), "--write-source", source.string()});
    std::cout << "source: " << StoredWidth << "x" << StoredHeight << " recorded Right, "
              << Fixed(fs::file_size(source) / 1048576.0, 2) << " MB\n";

    std::vector<Peer> peers{
        {"ours (ImageScaler)", {PHOTO_SCALE_OURS, (folder / "ours.jpg").string()}, folder / "ours.jpg", true, {}},
        {"vipsthumbnail", {"/usr/bin/vipsthumbnail", source.string(), "--size", "2500x2500>", "-o",
                           (folder / "vips.jpg").string() + "[Q=85]"}, folder / "vips.jpg", false, {}},
        {"convert", {"/usr/bin/convert", source.string(), "-auto-orient", "-resize", "2500x2500>", "-quality", "85",
                     (folder / "convert.jpg").string()}, folder / "convert.jpg", false, {}},
    };

    for (int run = 0; run < runs; ++run) {
        for (Peer& peer : peers) {
            if (peer.RewritesInput)
                fs::copy_file(source, peer.Output, fs::copy_options::overwrite_existing);
            peer.Runs.push_back(RunOnce(peer.Arguments));
        }
    }

    std::cout << "runs: " << runs << " each, interleaved\n\n";
    std::cout << "program               median ms   peak MB   output\n";
    std::vector<double> medians, peaks;
    std::vector<Bitmap> outputs;
    for (const Peer& peer : peers) {
        std::vector<double> seconds, mb;
        for (const Measurement& m : peer.Runs) {
            seconds.push_back(m.Seconds);
            mb.push_back(m.PeakMb);
        }
        medians.push_back(Median(seconds) * 1000);
        peaks.push_back(*std::max_element(mb.begin(), mb.end()));
        outputs.push_back(DecodeJpeg(ReadBytes(peer.Output)));
        const Bitmap& out = outputs.back();
        std::string name = peer.Name;
        name.resize(20, ' ');
        std::cout << name << "  " << Fixed(medians.back(), 1) << "\t    " << Fixed(peaks.back(), 1) << "\t      "
                  << out.Width << "x" << out.Height << (LooksUpright(out) ? " upright" : " NOT UPRIGHT") << '\n';
    }

    const double vipsRatio = medians[0] / medians[1];
    const double convertRatio = medians[0] / medians[2];
    std::cout << "\ntime ours / vipsthumbnail: " << Fixed(vipsRatio, 3) << " (target <= " << TimeTargetVips << ")\n";
    std::cout << "time ours / convert:       " << Fixed(convertRatio, 3) << " (target <= " << TimeTargetConvert << ")\n";
    std::cout << "memory ours / vipsthumbnail: " << Fixed(peaks[0] / peaks[1], 3)
              << ", ours / convert: " << Fixed(peaks[0] / peaks[2], 3) << " (target: ours <= " << MemoryTargetMb
              << " MB)\n";

    bool sameSize = true;
    for (const Bitmap& out : outputs)
        sameSize = sameSize && out.Width == outputs[0].Width && out.Height == outputs[0].Height;
    if (sameSize) {
        std::cout << "PSNR ours vs vipsthumbnail: " << Fixed(Psnr(outputs[0], outputs[1]), 1)
                  << " dB, ours vs convert: " << Fixed(Psnr(outputs[0], outputs[2]), 1)
                  << " dB, vipsthumbnail vs convert: " << Fixed(Psnr(outputs[1], outputs[2]), 1) << " dB\n";
    } else {
        std::cout << "outputs differ in size; no PSNR\n";
    }

    const Bitmap& ours = outputs[0];
    const bool met = vipsRatio <= TimeTargetVips && convertRatio <= TimeTargetConvert && peaks[0] <= MemoryTargetMb
                     && std::max(ours.Width, ours.Height) == 2500 && LooksUpright(ours) && sameSize;
    std::cout << (met ? "targets met\n" : "TARGETS MISSED\n");
    fs::remove_all(folder);
    return 0;
}
