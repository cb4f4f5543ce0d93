// Side-by-side comparison: the app's photo scaler against vipsthumbnail and ImageMagick's convert on a
// 12-megapixel phone photo recorded Right (EXIF 6), and against the floor: libjpeg-turbo's own tools decoding
// at the same DCT scale (djpeg -scale 5/8) into a pipe and encoding at the same quality (cjpeg), which
// neither resample nor turn. Each run is a separate process (the floor's two share one pipe); wall time is
// measured around spawn and wait, CPU time, page faults and peak memory are the children's own (wait4).
// Every round runs each program once, in turned order, and the time ratios are taken round by round, so a
// burst of load on the shared machine lands on neighbouring runs of every program alike
// (bench/common/PairedRuns.h); the verdict comes from the median ratio. Prints medians, ratios with their
// spread, and the output checks. Last, in this process: the scaler's decode alone against its decode,
// resample and turn, on one thread, which tells what the resample and the turn cost beside the decode.
//
// Usage: photo_scale_bench [rounds].
//
// NOTE: a spawned child's maximum resident set starts from its parent's peak (the child shares the parent's
// memory until it runs its program), so this process stays small until every run is done: the source photo
// is drawn by a child of its own (`--write-source`), and the outputs are only read afterwards.
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/JpegRewrite.h"
#include "platform/media/samples/SampleScene.h"
#include "bench/common/PairedRuns.h"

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

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Platform::Media;

constexpr int StoredWidth = 4032;
constexpr int StoredHeight = 3024;
constexpr int MaxSide = 2500;
constexpr int DefaultRounds = 9;
// The phase line is the difference of two CPU times on a shared machine, so a round's ratio swings by a
// factor of two under load; a median of 21 rounds moves far less between runs than one of 9, for 3 s.
constexpr int PhaseRounds = 21;
constexpr double TimeTargetVips = 0.30;
constexpr double TimeTargetConvert = 0.15;
constexpr double TimeTargetFloor = 1.10;
constexpr double PhaseTarget = 0.25; // resample and turn against the decode
constexpr double MemoryTargetMb = 32;
constexpr double PsnrTargetDb = 40;

struct Measurement {
    double Seconds = 0;
    double CpuSeconds = 0; // user and system, all threads
    double PeakMb = 0;
    double Faults = 0; // minor and major page faults
};

struct Peer {
    std::string Name;
    std::vector<std::string> Arguments; // the program first
    fs::path Output;
    bool RewritesInput = false;         // ours works in place on a fresh copy of the source
    std::vector<Measurement> Runs;
    std::vector<std::string> PipedInto = {}; // a second program reading the first's output, writing Output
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

pid_t Spawn(const std::vector<std::string>& arguments, const posix_spawn_file_actions_t* actions)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "cannot start " << arguments[0] << '\n';
        std::exit(1);
    }
    return child;
}

// Waits for the child; CPU time and faults add up over children, the peak is the largest.
void Wait(pid_t child, const std::string& name, Measurement& into)
{
    int status = 0;
    rusage usage{};
    ::wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << name << " failed (status " << status << ")\n";
        std::exit(1);
    }
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    into.CpuSeconds += seconds(usage.ru_utime) + seconds(usage.ru_stime);
    into.PeakMb = std::max(into.PeakMb, usage.ru_maxrss / 1024.0);
    into.Faults += static_cast<double>(usage.ru_minflt + usage.ru_majflt);
}

Measurement RunOnce(const std::vector<std::string>& arguments)
{
    Measurement m;
    const auto start = std::chrono::steady_clock::now();
    Wait(Spawn(arguments, nullptr), arguments[0], m);
    m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return m;
}

// first | second > output, both started before either is waited for, as a shell pipeline runs them.
Measurement RunPiped(const std::vector<std::string>& first, const std::vector<std::string>& second,
                     const fs::path& output)
{
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        std::cerr << "cannot make a pipe\n";
        std::exit(1);
    }
    posix_spawn_file_actions_t writer, reader;
    ::posix_spawn_file_actions_init(&writer);
    ::posix_spawn_file_actions_adddup2(&writer, ends[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_init(&reader);
    ::posix_spawn_file_actions_adddup2(&reader, ends[0], STDIN_FILENO);
    ::posix_spawn_file_actions_addopen(&reader, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);

    Measurement m;
    const auto start = std::chrono::steady_clock::now();
    const pid_t a = Spawn(first, &writer);
    const pid_t b = Spawn(second, &reader);
    ::close(ends[0]);
    ::close(ends[1]);
    Wait(a, first[0], m);
    Wait(b, second[0], m);
    m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ::posix_spawn_file_actions_destroy(&writer);
    ::posix_spawn_file_actions_destroy(&reader);
    return m;
}

double ProcessSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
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
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    const fs::path folder = fs::temp_directory_path() / ("photo_scale_bench." + std::to_string(::getpid()));
    fs::create_directories(folder);
    const fs::path source = folder / "source.jpg";
    RunOnce({fs::read_symlink("/proc/self/exe").string(), "--write-source", source.string()});
    std::cout << "source: " << StoredWidth << "x" << StoredHeight << " recorded Right, "
              << Bench::Fixed(fs::file_size(source) / 1048576.0, 2) << " MB\n";

    std::vector<Peer> peers{
        {"ours (ImageScaler)", {PHOTO_SCALE_OURS, (folder / "ours.jpg").string()}, folder / "ours.jpg", true, {}},
        {"vipsthumbnail", {"/usr/bin/vipsthumbnail", source.string(), "--size", "2500x2500>", "-o",
                           (folder / "vips.jpg").string() + "[Q=85]"}, folder / "vips.jpg", false, {}},
        {"convert", {"/usr/bin/convert", source.string(), "-auto-orient", "-resize", "2500x2500>", "-quality", "85",
                     (folder / "convert.jpg").string()}, folder / "convert.jpg", false, {}},
        {"floor (djpeg|cjpeg)", {"/usr/bin/djpeg", "-scale", "5/8", source.string()}, folder / "floor.jpg", false, {},
         {"/usr/bin/cjpeg", "-quality", "85"}},
    };
    constexpr int Floor = 3;

    const auto wall = Bench::Interleave(static_cast<int>(peers.size()), rounds, [&](int side) {
        Peer& peer = peers[static_cast<std::size_t>(side)];
        if (peer.RewritesInput)
            fs::copy_file(source, peer.Output, fs::copy_options::overwrite_existing);
        peer.Runs.push_back(peer.PipedInto.empty() ? RunOnce(peer.Arguments)
                                                   : RunPiped(peer.Arguments, peer.PipedInto, peer.Output));
        return peer.Runs.back().Seconds;
    });

    std::cout << "rounds: " << rounds << ", each program once per round in turned order\n\n";
    std::cout << "program               wall ms, median (min-max)   CPU ms   faults  peak MB  output\n";
    std::vector<double> peaks;
    std::vector<Bitmap> outputs;
    for (const Peer& peer : peers) {
        std::vector<double> seconds, cpu, faults, mb;
        for (const Measurement& m : peer.Runs) {
            seconds.push_back(m.Seconds * 1000);
            cpu.push_back(m.CpuSeconds * 1000);
            faults.push_back(m.Faults);
            mb.push_back(m.PeakMb);
        }
        peaks.push_back(*std::max_element(mb.begin(), mb.end()));
        outputs.push_back(DecodeJpeg(ReadBytes(peer.Output)));
        const Bitmap& out = outputs.back();
        std::string name = peer.Name;
        name.resize(20, ' ');
        std::string times = Bench::Describe(Bench::SpreadOf(seconds), 1);
        times.resize(27, ' ');
        auto column = [](std::string text, std::size_t width) {
            return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
        };
        std::cout << name.substr(0, 20) << "  " << times << column(Bench::Fixed(Bench::SpreadOf(cpu).Median, 1), 7)
                  << column(Bench::Fixed(Bench::SpreadOf(faults).Median, 0), 9)
                  << column(Bench::Fixed(peaks.back(), 1), 9) << "  " << out.Width << "x" << out.Height
                  << (peer.PipedInto.empty() ? (LooksUpright(out) ? " upright" : " NOT UPRIGHT") : " as stored")
                  << '\n';
    }

    std::cout << "\ntime ratios per round, median (min-max):\n";
    bool met = Bench::PrintRatio("ours / vipsthumbnail:", Bench::RatioSpread(wall[0], wall[1]),
                                 {Bench::Target::Bound::AtMost, TimeTargetVips});
    met = Bench::PrintRatio("ours / convert:      ", Bench::RatioSpread(wall[0], wall[2]),
                            {Bench::Target::Bound::AtMost, TimeTargetConvert}) && met;
    met = Bench::PrintRatio("ours / floor:        ", Bench::RatioSpread(wall[0], wall[Floor]),
                            {Bench::Target::Bound::AtMost, TimeTargetFloor}) && met;
    const bool memoryMet = peaks[0] <= MemoryTargetMb;
    std::cout << "memory ours / vipsthumbnail: " << Bench::Fixed(peaks[0] / peaks[1], 3)
              << ", ours / convert: " << Bench::Fixed(peaks[0] / peaks[2], 3) << " (ours " << Bench::Fixed(peaks[0], 1)
              << " MB, target <= " << MemoryTargetMb << " MB)" << (memoryMet ? "" : "  TARGET MISSED") << "\n";

    // The floor's picture stays at the decoder's 5/8 scale and as stored, so it is left out of the checks.
    bool sameSize = true;
    for (int i = 0; i < Floor; ++i)
        sameSize = sameSize && outputs[i].Width == outputs[0].Width && outputs[i].Height == outputs[0].Height;
    bool psnrMet = false;
    if (sameSize) {
        const double psnr = Psnr(outputs[0], outputs[1]);
        psnrMet = psnr >= PsnrTargetDb;
        std::cout << "PSNR ours vs vipsthumbnail: " << Bench::Fixed(psnr, 1) << " dB (target >= "
                  << Bench::Fixed(PsnrTargetDb, 0) << ")" << (psnrMet ? "" : "  TARGET MISSED")
                  << ", ours vs convert: " << Bench::Fixed(Psnr(outputs[0], outputs[2]), 1)
                  << " dB, vipsthumbnail vs convert: " << Bench::Fixed(Psnr(outputs[1], outputs[2]), 1) << " dB\n";
    } else {
        std::cout << "outputs differ in size; no PSNR  TARGET MISSED\n";
    }

    // The scaler's own passes, in this process now that every child has run: decoding alone (rows read at
    // the DCT scale the scaler picks, and dropped) against decoding, resampling and turning upright, both on
    // this thread. The scaler runs its parts at once, each decoding and scaling its own rows on one thread,
    // so this is each part's mix of work; taken over threads that land on cores of different speeds (a
    // virtual machine's vCPUs differ by a third), a difference of CPU times measured where they landed.
    const std::vector<std::uint8_t> photo = ReadBytes(source);
    const PixelSize bound = BoundedSize(StoredWidth, StoredHeight, MaxSide);
    const auto phases = Bench::Interleave(2, PhaseRounds, [&](int side) {
        const double start = ProcessSeconds();
        if (side == 0) {
            JpegRowReader reader(photo, bound.Width, bound.Height);
            std::vector<std::uint8_t> row(static_cast<std::size_t>(reader.Width()) * Bitmap::Channels);
            for (int y = 0; y < reader.Height(); ++y)
                reader.ReadRow(row.data());
        } else {
            const Bitmap upright = DecodeUpright(photo, MaxSide, 1);
            if (upright.Width != bound.Height)
                std::cerr << "unexpected upright size\n";
        }
        return ProcessSeconds() - start;
    });
    std::vector<double> scaling;
    for (std::size_t i = 0; i < phases[0].size(); ++i)
        scaling.push_back(phases[1][i] - phases[0][i]);
    std::cout << "\nours inside, CPU ms per run, median (min-max): decode "
              << Bench::Fixed(Bench::SpreadOf(phases[0]).Median * 1000, 1) << ", resample + turn "
              << Bench::Fixed(Bench::SpreadOf(scaling).Median * 1000, 1) << "\n";
    const bool phaseMet = Bench::PrintRatio("resample + turn / decode:", Bench::RatioSpread(scaling, phases[0]),
                                            {Bench::Target::Bound::AtMost, PhaseTarget});

    const Bitmap& ours = outputs[0];
    met = met && memoryMet && psnrMet && phaseMet && std::max(ours.Width, ours.Height) == MaxSide
          && LooksUpright(ours) && sameSize;
    std::cout << (met ? "targets met\n" : "TARGETS MISSED\n");
    fs::remove_all(folder);
    return 0;
}
