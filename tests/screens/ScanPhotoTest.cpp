#include "tests/screens/ScreenTestSupport.h"

#include "app/ImageScaler.h"
#include "app/Texts.h"
#include "screens/SecondaryMenuPage.h"
#include "services/ApiConstants.h"
#include "tests/platform/scanner/FrameFixtures.h"
#include "tests/services/ServicesTestSupport.h"
#include "views/BusyOverlayView.h"

#include "platform/core/DateTime.h"
#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/media/JpegCodec.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Platform::Scanner::LandscapeScannerPage;
using Platform::Scanner::ScanResult;
using Sandbox::Fault;

const std::string UploadPathPrefix = "/api/" + std::string(ApiConstants::UploadUrlPrefix);

std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The secondary menu, signed in, with the scan-and-photo flow started by its handler (no button starts it).
class ScanPhotoTest : public ScreenTest {
protected:
    void SetUp() override {
        SignInSecondary();
        ASSERT_TRUE(driver.RunUntil([&] { return std::dynamic_pointer_cast<SecondaryMenuPage>(driver.VisiblePage()) != nullptr; }));
        driver.RunUntilIdle();
        menu = std::dynamic_pointer_cast<SecondaryMenuPage>(driver.VisiblePage());
        overlaySubscription = menu->BusyOverlay->PropertyChanged.Subscribe([this](BindableObject&, const PropertyChangedEventArgs& args) {
            if (args.PropertyName == "IsVisible")
                overlayShown.push_back(menu->BusyOverlay->IsVisible());
        });
        Cargomind().ClearRequests();
    }

    std::filesystem::path StorageFolder() const {
        return std::filesystem::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) /
               Texts::StorageFolderName;
    }

    // The scan tap; the scanner page it opens, once shown.
    std::shared_ptr<LandscapeScannerPage> Scan() {
        menu->OnScanClicked(*menu, EventArgs());
        driver.RunUntilIdle();
        return std::dynamic_pointer_cast<LandscapeScannerPage>(driver.VisiblePage());
    }

    // The scanner delivering a result on a thread of its own, as its camera does.
    void Deliver(const std::shared_ptr<LandscapeScannerPage>& scanner, const std::string& text) {
        std::thread([&] { scanner->ScanResultReceived.Raise(*scanner, ScanResult(text, Platform::Scanner::BarcodeFormat::Code128)); })
            .join();
    }

    // Scans the text, answers the camera with a photo and waits for the flow's end: the overlay hidden again.
    void ScanAndPhotograph(const std::string& text) {
        const auto shownBefore = overlayShown.size();
        auto scanner = Scan();
        ASSERT_TRUE(scanner);
        Deliver(scanner, text);
        ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }, Patience));
        camera->TakePhoto(ServicesTest::JpegBytes());
        ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == shownBefore + 2; }, Patience));
        driver.RunUntilIdle();
    }

    std::vector<Sandbox::SandboxRequest> Uploads() {
        std::vector<Sandbox::SandboxRequest> uploads;
        for (auto& request : Cargomind().Requests())
            if (request.Method == "POST" && std::string(request.Path()).starts_with(UploadPathPrefix))
                uploads.push_back(request);
        return uploads;
    }
    // The file name an upload went under.
    static std::string UploadedName(const Sandbox::SandboxRequest& upload) {
        const std::string path(upload.Path());
        const auto start = UploadPathPrefix.size();
        return path.substr(start, path.find('/', start) - start);
    }

    std::shared_ptr<SecondaryMenuPage> menu;
    std::vector<bool> overlayShown;
    // Ends before what it writes to: the app runs its last work while the base fixture tears it down.
    ScopedSubscription overlaySubscription;
};

TEST_F(ScanPhotoTest, TheScannerOpensOnceWithItsSettingsAndAgainAfterItCloses) {
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(menu->ScannerPage(), scanner);
    EXPECT_EQ(scanner->Options().PossibleFormats,
              std::vector<Platform::Scanner::BarcodeFormat>{Platform::Scanner::BarcodeFormat::Code128});
    EXPECT_EQ(scanner->Options().TryHarder, std::optional<bool>(true));
    EXPECT_TRUE(scanner->IsScanning());
    auto overlay = scanner->DefaultOverlay();
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay, menu->ScannerOverlay);
    EXPECT_EQ(overlay->TopText(), Texts::ScannerTopText);
    EXPECT_EQ(overlay->BottomText(), Texts::ScannerBottomText);
    EXPECT_TRUE(overlay->ShowFlashButton());

    // A second tap while it is open does nothing.
    EXPECT_EQ(Scan(), scanner);
    EXPECT_EQ(Application()->ModalStack().size(), 1u);

    // Closed without a code: the next tap opens a new one.
    Platform::Forget(menu->Navigation().PopModalAsync());
    driver.RunUntilIdle();
    EXPECT_FALSE(menu->ScannerPage());
    EXPECT_EQ(driver.VisiblePage(), menu);
    auto next = Scan();
    ASSERT_TRUE(next);
    EXPECT_NE(next, scanner);
}

TEST_F(ScanPhotoTest, EachPressOfTheFlashButtonSwitchesTheTorch) {
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    auto flash = scanner->DefaultOverlay()->FlashButton();
    EXPECT_FALSE(scanner->IsTorchLit());
    driver.Click(*flash);
    EXPECT_TRUE(scanner->IsTorchLit());
    driver.Click(*flash);
    EXPECT_FALSE(scanner->IsTorchLit());
}

TEST_F(ScanPhotoTest, ACodeReadThroughTheViewfinderIsCleanedPhotographedScaledAndUploaded) {
    // The code as the scanner reads it: blanks around it and the symbology mark in front.
    const auto frame = Platform::Media::EncodeJpeg(Frames::PlainCode128("  ]C1PK_4471  "), 95);
    camera->SetViewfinder(std::vector<std::uint8_t>(frame.begin(), frame.end()));
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }, Patience));
    EXPECT_FALSE(menu->ScannerPage());
    EXPECT_EQ(driver.VisiblePage(), menu);
    EXPECT_FALSE(scanner->IsAnalyzing());
    EXPECT_TRUE(menu->MediaPicker);
    EXPECT_TRUE(overlayShown.empty());

    camera->TakePhoto(ServicesTest::JpegBytes());
    const auto alert = ExpectAlert();
    EXPECT_EQ(alert.Page, Application()->MainPage());
    EXPECT_EQ(alert.Title, Texts::PhotoText);
    EXPECT_EQ(alert.Message, Texts::PhotoSuccessMessage);
    EXPECT_EQ(alert.Cancel, Texts::OkText);
    ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 2; }, Patience));
    EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(menu->MediaPicker);

    const auto uploads = Uploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto name = UploadedName(uploads[0]);
    EXPECT_TRUE(name.starts_with(std::string("PK4471") + Texts::PhotoNameSeparator)) << name;
    EXPECT_EQ(name.size(), std::string("PK4471-").size() + 14 + std::string(Texts::PhotoFileSuffix).size()) << name;
    EXPECT_TRUE(name.ends_with(Texts::PhotoFileSuffix));
    EXPECT_TRUE(std::string(uploads[0].Path()).ends_with(std::string("/") + Texts::PhotoUploadFirstUrlPart + "/" +
                                                         Texts::ScanUploadSecondUrlPart));
    const auto parts = ServicesTest::PartsOf(uploads[0]);
    ASSERT_EQ(parts.size(), 1u);
    EXPECT_EQ(parts[0].Header(ApiConstants::UploadPartHeaderName), std::optional<std::string>("PK4471"));
    // Scaled in place, and kept after the upload.
    EXPECT_EQ(ReadText(StorageFolder() / name), parts[0].Body);
    const auto taken = ServicesTest::JpegBytes();
    EXPECT_NE(parts[0].Body, std::string(taken.begin(), taken.end()));
}

TEST_F(ScanPhotoTest, SeveralResultsAtOnceMakeOneFlow) {
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    std::vector<std::thread> cameras;
    for (int i = 0; i < 4; ++i)
        cameras.emplace_back([scanner, i] {
            scanner->ScanResultReceived.Raise(*scanner, ScanResult("CODE" + std::to_string(i), Platform::Scanner::BarcodeFormat::Code128));
        });
    for (auto& thread : cameras)
        thread.join();
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }, Patience));
    driver.RunUntilIdle();
    EXPECT_EQ(camera->PendingCaptures(), 1u);
    EXPECT_TRUE(Application()->ModalStack().empty());
    EXPECT_EQ(driver.VisiblePage(), menu);

    // A result after the first is ignored too.
    Deliver(scanner, "LATE");
    driver.RunUntilIdle();
    EXPECT_EQ(camera->PendingCaptures(), 1u);

    camera->TakePhoto(ServicesTest::JpegBytes());
    EXPECT_EQ(ExpectAlert().Message, Texts::PhotoSuccessMessage);
    ASSERT_EQ(Uploads().size(), 1u);
    EXPECT_TRUE(UploadedName(Uploads()[0]).starts_with("CODE"));
}

TEST_F(ScanPhotoTest, ACancelledCameraShowsAndSendsNothing) {
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    Deliver(scanner, "PK1");
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }, Patience));
    camera->Cancel();
    ASSERT_TRUE(driver.RunUntil([&] { return !menu->MediaPicker; }, Patience));
    driver.RunUntilIdle();
    EXPECT_TRUE(overlayShown.empty());
    EXPECT_TRUE(driver.Dialogs().Shown().empty());
    EXPECT_TRUE(Uploads().empty());
    EXPECT_TRUE(std::filesystem::is_empty(StorageFolder()));
}

TEST_F(ScanPhotoTest, UploadOutcomes) {
    struct Case {
        const char* Name;
        std::string Code;
        bool Refused; // the server answers with a failure status
        const char* Message;
        std::size_t UploadsSent;
    };
    const Case cases[] = {
        {"accepted", "PK20", false, Texts::PhotoSuccessMessage, 1},
        {"refused by the server", "PK21", true, Texts::PhotoFailureMessage, 1},
        // A control character cannot go into the part's header: nothing is sent, and the upload has failed.
        {"control character in the code", std::string("PK\x01") + "22", false, Texts::PhotoFailureMessage, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Cargomind().ClearRequests();
        Cargomind().ClearFaults();
        if (c.Refused)
            Cargomind().SetFault("POST", UploadPathPrefix + "*", Fault::WithStatus(500));
        overlayShown.clear();
        ScanAndPhotograph(c.Code);
        const auto alert = ExpectAlert();
        EXPECT_EQ(alert.Title, Texts::PhotoText);
        EXPECT_EQ(alert.Message, c.Message);
        EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
        EXPECT_EQ(Uploads().size(), c.UploadsSent);
        EXPECT_EQ(driver.VisiblePage(), menu);
    }
    // Every photo stays in the storage folder, the last one under the code without its control character.
    bool found = false;
    for (const auto& entry : std::filesystem::directory_iterator(StorageFolder()))
        found = found || entry.path().filename().string().starts_with("PK22-");
    EXPECT_TRUE(found);
}

TEST_F(ScanPhotoTest, AFailureWhileWritingOrScalingHidesTheOverlayAndShowsNothing) {
    // A scaler that fails, and none registered at all: the same failure of the flow, not a crash.
    const std::shared_ptr<IImageScaler> scalers[] = {std::make_shared<FailingScaler>(), nullptr};
    for (const auto& scaler : scalers) {
        SCOPED_TRACE(scaler ? "failing scaler" : "no scaler");
        DependencyService::RegisterSingleton<IImageScaler>(scaler);
        overlayShown.clear();
        ScanAndPhotograph("PK30");
        EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
        EXPECT_TRUE(driver.Dialogs().Shown().empty());
        EXPECT_TRUE(Uploads().empty());
        ASSERT_TRUE(driver.RunUntil([&] { return !menu->MediaPicker; }, Patience));
    }
}

// A photo whose data cannot be read.
class UnreadablePhoto final : public Platform::Media::MediaFile {
public:
    UnreadablePhoto() : MediaFile(std::vector<std::uint8_t>{0xFF}, "unreadable.jpg") {}
    std::unique_ptr<Platform::Storage::Stream> GetStream() const override {
        throw std::runtime_error("the photo cannot be read");
    }
};

class UnreadablePhotoPicker final : public Platform::Media::IMediaPicker {
public:
    Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> TakePhotoAsync(Platform::Media::MediaPickerOptions) override {
        return Platform::Task<std::shared_ptr<Platform::Media::MediaFile>>::FromResult(
            std::make_shared<UnreadablePhoto>());
    }
};

TEST_F(ScanPhotoTest, APhotoThatCannotBeReadHidesTheOverlayItShowed) {
    DependencyService::RegisterSingleton<Platform::Media::IMediaPicker>(std::make_shared<UnreadablePhotoPicker>());
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    Deliver(scanner, "PK40");
    ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 2 || driver.Dialogs().Pending(); }, Patience));
    driver.RunUntilIdle();
    EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
    EXPECT_FALSE(menu->BusyOverlay->IsVisible());
    EXPECT_TRUE(driver.Dialogs().Shown().empty());
    EXPECT_TRUE(Uploads().empty());
}

TEST_F(ScanPhotoTest, APathInTheCodeStaysInsideTheStorageFolder) {
    const auto outside = StorageFolder().parent_path();
    const auto before = std::distance(std::filesystem::directory_iterator(outside), {});
    ScanAndPhotograph("../../x/..\\y");
    EXPECT_EQ(ExpectAlert().Message, Texts::PhotoSuccessMessage);
    ASSERT_EQ(Uploads().size(), 1u);
    const auto name = UploadedName(Uploads()[0]);
    EXPECT_TRUE(name.starts_with("x.y-")) << name << ": no leading dot, which would hide the file";
    EXPECT_TRUE(std::filesystem::is_regular_file(StorageFolder() / name));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(outside), {}), before);
}

TEST_F(ScanPhotoTest, APhotoOfTheSameCodeInTheSameSecondReplacesTheEarlierOne) {
    // Files that an earlier photo of this code would have left, for this second and the next few.
    const auto now = Platform::DateTime::Now();
    std::vector<std::string> earlier;
    for (int second = 0; second < 5; ++second) {
        earlier.push_back(std::string("PK40") + Texts::PhotoNameSeparator +
                          now.AddSeconds(second).ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix);
        std::ofstream(StorageFolder() / earlier.back()) << "an earlier photo";
    }
    ScanAndPhotograph("PK40");
    EXPECT_EQ(ExpectAlert().Message, Texts::PhotoSuccessMessage);
    ASSERT_EQ(Uploads().size(), 1u);
    const auto name = UploadedName(Uploads()[0]);
    ASSERT_NE(std::find(earlier.begin(), earlier.end(), name), earlier.end()) << name;
    EXPECT_EQ(ReadText(StorageFolder() / name), ServicesTest::PartsOf(Uploads()[0]).at(0).Body);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(StorageFolder()), {}), 5);
}

} // namespace
} // namespace ScreenTests

namespace ScreenTests {
namespace {

// A camera component whose photo file comes before its data, as a device's may: the test gives the data.
class LateDataPicker final : public Platform::Media::IMediaPicker {
public:
    Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> TakePhotoAsync(Platform::Media::MediaPickerOptions) override {
        return Platform::Task<std::shared_ptr<Platform::Media::MediaFile>>::FromResult(file);
    }
    std::shared_ptr<Platform::Media::MediaFile> file = std::make_shared<Platform::Media::MediaFile>("late.jpg");
};

TEST_F(ScanPhotoTest, ThePhotoDataIsAwaitedForAWhileThenTheCaptureCountsAsFailed) {
    auto picker = std::make_shared<LateDataPicker>();
    DependencyService::RegisterSingleton<Platform::Media::IMediaPicker>(picker);

    // Data that comes while the flow looks: the photo goes on.
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    Deliver(scanner, "PK50");
    ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 1; }, Patience));
    picker->file->SetData(ServicesTest::JpegBytes());
    EXPECT_EQ(ExpectAlert().Message, Texts::PhotoSuccessMessage);
    ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 2; }, Patience));
    EXPECT_EQ(Uploads().size(), 1u);

    // Data that never comes: after the patience the overlay goes, nothing is shown or sent.
    picker->file = std::make_shared<Platform::Media::MediaFile>("never.jpg");
    overlayShown.clear();
    Cargomind().ClearRequests();
    scanner = Scan();
    ASSERT_TRUE(scanner);
    Deliver(scanner, "PK51");
    ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 2; }, Patience));
    driver.RunUntilIdle();
    EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
    EXPECT_EQ(driver.Dialogs().Shown().size(), 1u); // the first photo's alert only
    EXPECT_TRUE(Uploads().empty());
    EXPECT_TRUE(driver.RunUntil([&] { return !menu->MediaPicker; }, Patience));
}

} // namespace
} // namespace ScreenTests
