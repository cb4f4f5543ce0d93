// Side-by-side comparison: one 4032x3024 phone photo (recorded Right) through the item detail's photo steps
// (write it to the storage folder, scale it in place, upload it to the KVAR sandbox) against the same work done
// by vipsthumbnail (scale to 2500, upright, quality 85) and then curl -F to the same upload route. Each round
// runs both sides once, in turned order, and the verdict comes from the median of the per-round time ratios
// (bench/common/PairedRuns.h). Every upload is checked on the server's side: a JPEG, upright, longer side 2500,
// and the part header the flow sends.
//
// Usage: photo_upload_bench [rounds].
#include "bench/common/BenchSandbox.h"
#include "bench/common/PairedRuns.h"
#include "platform/forms/Application.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/samples/SampleScene.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/UiLoop.h"
#include "sandbox/SandboxHost.h"
#include "services/AccountService.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "services/PrimaryApiClient.h"
#include "app/ImageScaler.h"
#include "platform/forms/DependencyService.h"
#include "flows/PhotoFlow.h"
#include "app/Texts.h"
#include "contracts/kvar/KvarRecord04.h"

#include <chrono>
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
#include <sys/wait.h>

extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace Platform::Media;

constexpr int StoredWidth = 4032;
constexpr int StoredHeight = 3024;
constexpr int DefaultRounds = 9;
constexpr double TimeTarget = 0.35;
constexpr const char* UserName = "bench.user";
constexpr const char* Password = "bench password";

std::vector<std::uint8_t> ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, std::span<const std::uint8_t> bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void RunProgram(const std::vector<std::string>& arguments)
{
    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        throw std::runtime_error("cannot start " + arguments[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(arguments[0] + " failed (status " + std::to_string(status) + ")");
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

// The photo of the newest upload the sandbox stored under its upload folder.
fs::path NewestUpload(const fs::path& uploads)
{
    fs::path newest;
    for (const auto& entry : fs::directory_iterator(uploads))
        if (newest.empty() || entry.path().filename() > newest.filename())
            newest = entry.path();
    return newest / "part-1.jpg";
}

// What the server stored: the photo's size and whether it stands upright, and the part header's value.
std::string CheckUpload(const fs::path& photo)
{
    if (!fs::exists(photo))
        return "NO UPLOAD";
    const auto bytes = ReadBytes(photo);
    const Bitmap picture = DecodeJpeg(bytes);
    const bool oriented = ReadOrientation(bytes) == ImageOrientation::Up;
    std::string header = "NO PART HEADER";
    std::ifstream headers(fs::path(photo).replace_filename("part-1.headers"));
    const std::string prefix = std::string(ApiConstants::UploadPartHeaderName) + ": ";
    for (std::string line; std::getline(headers, line);)
        if (line.starts_with(prefix))
            header = "\"" + line.substr(prefix.size()) + "\"";
    return std::to_string(picture.Width) + "x" + std::to_string(picture.Height) +
           (LooksUpright(picture) && oriented ? " upright, " : " NOT UPRIGHT, ") + header;
}

// The item detail's photo upload for item 1001 and this entry, as its page hands it to the photo flow.
PhotoFlow::Upload ItemPhotoUpload(std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                  const KVAR::ApiModels::KvarRecord04& entry) {
    std::string lastPart = *entry.Reference;
    std::erase(lastPart, Texts::ReferenceFilterText[0]);
    lastPart.erase(lastPart.find_last_not_of(' ') + 1);
    lastPart.erase(0, lastPart.find_first_not_of(' '));
    return {.Folder = std::move(folder),
            .FileName = PhotoFlow::PhotoName("1001", Texts::ItemPhotoNameSeparator),
            .Send = [lastPart, header = *entry.Reference + Texts::ReferenceNameSeparator + *entry.Name](std::string path) {
                return PrimaryApiClient::UploadFileAsync(std::move(path), Texts::ItemPhotoUploadUrlPart, lastPart, header);
            }};
}

} // namespace

int main(int argc, char** argv)
{
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
    Platform::Storage::TemporaryDataDirectory dataDirectory;
    const fs::path folder = dataDirectory.Path() / "bench";
    fs::create_directories(folder);

    // The sandbox on free loopback ports, with a user of our own, and the app's roots pointed at it.
    Sandbox::SandboxOptions options = Bench::SandboxFor(folder, UserName, Password);
    Sandbox::SandboxHost sandbox(options);
    ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), sandbox.KvarRoot().c_str(), 1);
    const fs::path uploads = options.UploadFolder / "kvar";

    Platform::Forms::Application application;
    Platform::Forms::DependencyService::Register<IImageScaler, ImageScaler>();
    const auto login = AccountService::LoginAsync(UserName, Password).Result();
    if (!login || !login->FirstText) {
        std::cerr << "the sandbox refused the login\n";
        return 1;
    }
    const std::string token = *login->FirstText;
    application.Properties()[std::string(ApiConstants::LoginTokenKey)] = token;

    // The camera's photo: a phone held upright stores it turned, recorded Right.
    const Bitmap stored = Samples::StoredAs(Samples::RenderScene(StoredHeight, StoredWidth), ImageOrientation::Right);
    const ByteBuffer encoded = EncodeJpeg(stored, 92, MakeExifPayload(ImageOrientation::Right));
    const std::vector<std::uint8_t> photo(encoded.begin(), encoded.end());
    const fs::path source = folder / "camera.jpg";
    WriteBytes(source, photo);
    std::cout << "photo: " << StoredWidth << "x" << StoredHeight << " recorded Right, "
              << Bench::Fixed(photo.size() / 1048576.0, 2) << " MB; upload to " << sandbox.KvarRoot() << "\n";

    KVAR::ApiModels::KvarRecord04 entry;
    entry.Id = 5001;
    entry.Name = "North gate check";
    entry.Reference = "REF-5001 / N";
    const auto storage = Platform::Storage::FileSystem::Current()
                             .LocalStorage()
                             ->CreateFolderAsync(Texts::StorageFolderName,
                                                 Platform::Storage::CreationCollisionOption::OpenIfExists)
                             .Result();

    const fs::path peerPhoto = folder / "peer.jpg";
    const std::string peerUrl = sandbox.KvarRoot() + "/" + std::string(ApiConstants::UploadUrlPrefix) + "peer.jpg" +
                                std::string(ApiConstants::UploadUrlInfix1) + Texts::ItemPhotoUploadUrlPart +
                                std::string(ApiConstants::UploadUrlInfix2) + "REF-5001%20N";
    const std::vector<std::string> vips{"/usr/bin/vipsthumbnail", source.string(), "--size", "2500x2500>", "-o",
                                        peerPhoto.string() + "[Q=85]"};
    const std::vector<std::string> curl{
        "/usr/bin/curl", "-sS", "-f", "-o", "/dev/null",
        "-H", "Authorization: " + std::string(ApiConstants::AuthorizationScheme) + " " + token,
        "-H", std::string(ApiConstants::ServerHeaderName) + ": " + std::string(ApiConstants::PrimaryServerHeaderValue),
        "-F", "=@" + peerPhoto.string() + ";type=image/jpeg;headers=\"" +
                  std::string(ApiConstants::UploadPartHeaderName) + ": REF-5001 / N - North gate check\"",
        peerUrl};

    // The flow hands steps of each photo's work to the UI thread (the overlay hidden at the end); from here on
    // this thread is the UI thread, so it waits for the flow by running those steps, as the app's does.
    const auto uiLoop = std::make_shared<Platform::UiLoop>();
    Platform::Dispatcher::SetMain(uiLoop);
    std::string oursUpload, peerUpload;
    const auto samples = Bench::Interleave(2, rounds, [&](int side) {
        const auto start = std::chrono::steady_clock::now();
        if (side == 0) {
            auto sent = PhotoFlow::SaveScaleAndSendAsync(photo, ItemPhotoUpload(storage, entry));
            if (!uiLoop->RunUntil([&] { return sent.IsCompleted(); }, std::chrono::minutes(1)) || !sent.Result())
                throw std::runtime_error("our upload failed");
        } else {
            fs::remove(peerPhoto);
            RunProgram(vips);
            RunProgram(curl);
        }
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        uiLoop->RunUntilIdle();
        (side == 0 ? oursUpload : peerUpload) = CheckUpload(NewestUpload(uploads));
        return ms;
    });

    std::cout << "rounds: " << rounds << ", both sides once per round in turned order\n\n"
              << "                                    ms, median (min-max)     upload as the server stored it\n"
              << "ours (write, ImageScaler, upload)   " << Bench::Describe(Bench::SpreadOf(samples[0]), 1) << "   "
              << oursUpload << "\n"
              << "vipsthumbnail + curl -F             " << Bench::Describe(Bench::SpreadOf(samples[1]), 1) << "   "
              << peerUpload << "\n\n"
              << "time ratio per round, median (min-max):\n";
    Bench::PrintRatio("ours / (vipsthumbnail + curl):", Bench::RatioSpread(samples[0], samples[1]),
                      {Bench::Target::Bound::AtMost, TimeTarget});
    Platform::Dispatcher::SetMain(nullptr);
    return 0;
}
