#include "tests/screens/ScreenTestSupport.h"

#include "app/ImageScaler.h"
#include "app/Texts.h"
#include "screens/LoginPage.h"
#include "screens/PrimaryMenuPage.h"
#include "services/ApiConstants.h"
#include "views/BusyOverlayView.h"
#include "views/PageHeaderView.h"

#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Label.h"
#include "platform/media/Camera.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/SamplePhotoSource.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StorageFolder.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <regex>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Sandbox::Fault;

const std::string UploadPathPrefix = "/api/" + std::string(ApiConstants::UploadUrlPrefix);

class PrimaryMenuPageTest : public ScreenTest {
protected:
    void SetUp() override {
        SignInPrimary();
        driver.RunUntilIdle();
        menu = std::dynamic_pointer_cast<PrimaryMenuPage>(driver.VisiblePage());
        ASSERT_TRUE(menu);
        overlay = driver.Find<BusyOverlayView>(Texts::PrimaryMenuBusyOverlayName);
        overlaySubscription = overlay->PropertyChanged.Subscribe([this](BindableObject&, const PropertyChangedEventArgs& args) {
            if (args.PropertyName == "IsVisible")
                overlayShown.push_back(overlay->IsVisible());
        });
        Kvar().ClearRequests();
    }

    void Click(const char* text) { ClickButton(text); }
    std::string Greeting() { return driver.Find<Label>(Texts::PrimaryMenuUserLabelName)->Text(); }

    // Takes a photo with the camera's answer given beforehand and runs until the flow has shown its result.
    ShownDialog TakePhoto(const std::vector<std::uint8_t>& photo) {
        camera->TakePhoto(photo);
        Click(Texts::TakePhotoButtonText);
        return ExpectAlert();
    }

    std::vector<std::string> UploadTargets() {
        std::vector<std::string> targets;
        for (const auto& request : Kvar().Requests())
            targets.push_back(request.Method + " " + request.Target);
        return targets;
    }

    std::shared_ptr<PrimaryMenuPage> menu;
    std::shared_ptr<BusyOverlayView> overlay;
    std::vector<bool> overlayShown;
    // Ends before what it writes to: the app runs its last work while the base fixture tears it down.
    ScopedSubscription overlaySubscription;
};

TEST_F(PrimaryMenuPageTest, ShowsItsHeaderGreetingAndButtons) {
    EXPECT_EQ(driver.FindAll<PageHeaderView>().at(0)->Title(), Texts::PrimaryMenuTitle);
    EXPECT_EQ(Greeting(), std::string(Texts::GreetingPrefix) + DisplayText);
    EXPECT_FALSE(overlay->IsVisible());
    std::vector<std::string> buttons;
    for (auto& button : driver.FindAll<Button>())
        buttons.push_back(button->Text());
    EXPECT_EQ(buttons, (std::vector<std::string>{Texts::ItemsButtonText, Texts::OverviewButtonText,
                                                 Texts::TakePhotoButtonText, Texts::LogoutCaption, Texts::BackText}));
}

TEST_F(PrimaryMenuPageTest, TheGreetingFollowsTheStoredUserOnEveryAppearing) {
    // What the user finds on coming back from a page the menu opened.
    auto visit = [this] {
        (void)menu->Navigation().PushAsync(std::make_shared<ContentPage>());
        driver.RunUntilIdle();
        driver.PressBack();
        ASSERT_EQ(driver.VisiblePage(), menu);
    };
    Application()->Properties()[Texts::LoginUserKey] = std::string("Someone Else");
    EXPECT_EQ(Greeting(), std::string(Texts::GreetingPrefix) + DisplayText) << "not before it appears again";
    visit();
    EXPECT_EQ(Greeting(), std::string(Texts::GreetingPrefix) + "Someone Else");

    for (bool erased : {false, true}) {
        SCOPED_TRACE(erased ? "no user text" : "an empty user text");
        if (erased)
            Application()->Properties().erase(Texts::LoginUserKey);
        else
            Application()->Properties()[Texts::LoginUserKey] = std::string();
        visit();
        EXPECT_EQ(Greeting(), Texts::GreetingPlaceholder);
    }
}

TEST_F(PrimaryMenuPageTest, BackLeavesTheLoginInPlace) {
    Click(Texts::BackText);
    EXPECT_EQ(driver.VisiblePage(), Hub());
    EXPECT_TRUE(Application()->Properties().contains(ApiConstants::LoginTokenKey));
    TapPrimaryTile();
    EXPECT_TRUE(std::dynamic_pointer_cast<PrimaryMenuPage>(driver.VisiblePage())) << "straight to the menu";
}

TEST_F(PrimaryMenuPageTest, LogoutAsksFirstAndADeclineKeepsEverything) {
    const auto before = CurrentProperties();
    Click(Texts::LogoutCaption);
    ASSERT_TRUE(DialogArrives());
    auto confirmation = *driver.Dialogs().Pending();
    EXPECT_EQ(confirmation.Kind, DialogKind::Confirmation);
    EXPECT_EQ(confirmation.Page, menu);
    EXPECT_EQ(confirmation.Title, Texts::LogoutTitle);
    EXPECT_EQ(confirmation.Message, Texts::LogoutMessage);
    EXPECT_EQ(confirmation.Accept, Texts::YesText);
    EXPECT_EQ(confirmation.Cancel, Texts::NoText);
    driver.Confirm(false);

    EXPECT_EQ(driver.VisiblePage(), menu);
    EXPECT_EQ(CurrentProperties(), before);
    EXPECT_EQ(SavedProperties(), before);
    EXPECT_EQ(StoredMarker(), Texts::PrimaryAreaId);
}

TEST_F(PrimaryMenuPageTest, AnAcceptedLogoutEmptiesAndSavesBothStoresAndPops) {
    Application()->Properties()["Other"] = std::int64_t{7}; // anything else stored goes too
    Platform::Storage::Preferences::Set("Other", "kept until the logout");
    Click(Texts::LogoutCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Confirm(true);
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == Hub(); }));
    driver.RunUntilIdle();

    EXPECT_EQ(StackDepth(), 1u);
    EXPECT_TRUE(Application()->Properties().empty());
    EXPECT_TRUE(SavedProperties().empty());
    EXPECT_EQ(StoredMarker(), std::nullopt);
    EXPECT_EQ(Platform::Storage::Preferences::Get("Other", "gone"), "gone");

    // Both tiles lead to the login pages again.
    TapSecondaryTile();
    EXPECT_FALSE(driver.Dialogs().Pending());
    driver.PressBack(); // consumed by the login page
    EXPECT_NE(driver.VisiblePage(), Hub());
}

class PrimaryMenuPhotoTest : public PrimaryMenuPageTest {
protected:
    void TearDown() override { Platform::Media::Camera::SetSetup({}); }

    std::filesystem::path StorageFolder() const {
        return std::filesystem::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) /
               Texts::StorageFolderName;
    }
};

TEST_F(PrimaryMenuPhotoTest, WithoutACameraItsOwnAlertShowsAndNothingElseHappens) {
    struct Case {
        const char* Name;
        Platform::Media::CameraSetup Setup;
    };
    for (const auto& c : {Case{"no camera", {.CameraAvailable = false, .TakePhotoSupported = true}},
                          Case{"no photos", {.CameraAvailable = true, .TakePhotoSupported = false}}}) {
        SCOPED_TRACE(c.Name);
        Platform::Media::Camera::SetSetup(c.Setup);
        Click(Texts::TakePhotoButtonText);
        const auto alert = ExpectAlert();
        EXPECT_EQ(alert.Page, Application()->MainPage());
        EXPECT_EQ(alert.Title, Texts::CameraUnavailableTitle);
        EXPECT_EQ(alert.Message, Texts::PrimaryMenuCameraMessage);
        EXPECT_EQ(alert.Cancel, Texts::PrimaryMenuCameraButtonText);
        EXPECT_EQ(camera->PendingCaptures(), 0u);
    }
    driver.RunUntilIdle();
    EXPECT_TRUE(Kvar().Requests().empty());
    EXPECT_TRUE(overlayShown.empty());
}

TEST_F(PrimaryMenuPhotoTest, ACancelledCameraShowsAndSendsNothing) {
    camera->Cancel();
    Click(Texts::TakePhotoButtonText);
    driver.RunUntilIdle();

    EXPECT_EQ(camera->PendingCaptures(), 0u);
    EXPECT_FALSE(driver.Dialogs().Pending());
    EXPECT_TRUE(Kvar().Requests().empty());
    EXPECT_TRUE(overlayShown.empty());
    EXPECT_TRUE(std::filesystem::is_empty(StorageFolder()));
}

TEST_F(PrimaryMenuPhotoTest, ThePhotoIsScaledAndUploadedUnderANameOfItsOwn) {
    const auto alert = TakePhoto(TurnedPhoto());
    EXPECT_EQ(alert.Page, Application()->MainPage());
    EXPECT_EQ(alert.Title, Texts::PhotoText);
    EXPECT_EQ(alert.Message, Texts::PhotoSuccessMessage);
    EXPECT_EQ(alert.Cancel, Texts::OkText);
    EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));

    // One upload, through the upload client, under the photo's name and the two parts of this page.
    const auto requests = Kvar().Requests();
    ASSERT_EQ(requests.size(), 1u);
    const std::regex target(UploadPathPrefix + "([0-9a-f]{5}" + Texts::PhotoNameSeparator + "[0-9]{14}" +
                            std::regex_replace(Texts::PhotoFileSuffix, std::regex(R"(\.)"), R"(\.)") + ")/" +
                            Texts::PhotoUploadFirstUrlPart + "/" + Texts::PrimaryMenuUploadSecondUrlPart);
    std::smatch match;
    ASSERT_TRUE(std::regex_match(requests[0].Target, match, target)) << requests[0].Target;
    const std::string name = match[1];
    EXPECT_EQ(requests[0].Method, "POST");
    EXPECT_FALSE(requests[0].Header(ApiConstants::CommonHeaderName)) << "not the shared client";

    // The photo file in the storage folder, the upload as the server keeps it.
    EXPECT_TRUE(std::filesystem::is_regular_file(StorageFolder() / name));
    const auto uploads = KvarUploads();
    ASSERT_EQ(uploads.size(), 1u);
    const auto request = nlohmann::json::parse(std::ifstream(uploads[0] / "request.json"));
    EXPECT_EQ(request.at("UrlTexts"), (nlohmann::json{name, Texts::PhotoUploadFirstUrlPart,
                                                      Texts::PrimaryMenuUploadSecondUrlPart}));
    std::ifstream headers(uploads[0] / "part-1.headers");
    const std::string headerText{std::istreambuf_iterator<char>(headers), std::istreambuf_iterator<char>()};
    EXPECT_NE(headerText.find(std::string(ApiConstants::UploadPartHeaderName) + ": \n"), std::string::npos)
        << headerText;

    const auto photo = ReadBytes(uploads[0] / "part-1.jpg");
    EXPECT_EQ(photo, ReadBytes(StorageFolder() / name));
    const auto info = Platform::Media::ReadJpegInfo(photo);
    EXPECT_LE(std::max(info.Width, info.Height), ImageScaler::MaxSide);
    EXPECT_LT(info.Width, info.Height) << "upright: the camera held the 1280 x 960 sensor turned";
    EXPECT_EQ(Platform::Media::ReadOrientation(photo), Platform::Media::ImageOrientation::Up);
}

TEST_F(PrimaryMenuPhotoTest, TwoPhotosInARowGetNamesOfTheirOwn) {
    (void)TakePhoto(TurnedPhoto());
    (void)TakePhoto(TurnedPhoto());
    const auto requests = Kvar().Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_NE(requests[0].Target, requests[1].Target);
    // The random start differs, whether or not the two share their second.
    EXPECT_NE(requests[0].Target.substr(0, UploadPathPrefix.size() + 5),
              requests[1].Target.substr(0, UploadPathPrefix.size() + 5));
    EXPECT_EQ(KvarUploads().size(), 2u);
}

TEST_F(PrimaryMenuPhotoTest, ARefusedUploadHidesTheOverlayAndSaysSo) {
    Kvar().SetFault("POST", UploadPathPrefix + "*", Fault::WithStatus(500));
    const auto alert = TakePhoto(TurnedPhoto());
    EXPECT_EQ(alert.Page, Application()->MainPage());
    EXPECT_EQ(alert.Title, Texts::PhotoText);
    EXPECT_EQ(alert.Message, Texts::PhotoFailureMessage);
    EXPECT_EQ(alert.Cancel, Texts::OkText);
    EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
}

TEST_F(PrimaryMenuPhotoTest, AFailedScaleHidesTheOverlayAndShowsNothing) {
    // A scaler that fails, and none registered at all: the same failure of the flow, not a crash.
    const std::shared_ptr<IImageScaler> scalers[] = {std::make_shared<FailingScaler>(), nullptr};
    for (const auto& scaler : scalers) {
        SCOPED_TRACE(scaler ? "failing scaler" : "no scaler");
        DependencyService::RegisterSingleton<IImageScaler>(scaler);
        overlayShown.clear();
        camera->TakePhoto(TurnedPhoto());
        Click(Texts::TakePhotoButtonText);
        ASSERT_TRUE(driver.RunUntil([&] { return overlayShown.size() == 2; }, Patience));
        driver.RunUntilIdle();

        EXPECT_EQ(overlayShown, (std::vector<bool>{true, false}));
        EXPECT_TRUE(driver.Dialogs().Shown().empty());
        EXPECT_TRUE(Kvar().Requests().empty());
    }
}

TEST_F(PrimaryMenuPhotoTest, ACameraFailureIsReportedAndTheMenuStaysUsable) {
    camera->Refuse("the camera permission was refused");
    Click(Texts::TakePhotoButtonText);
    const auto alert = ExpectAlert();
    EXPECT_EQ(alert.Title, "Error") << "the unhandled-error reporter's alert";
    EXPECT_NE(alert.Message.value_or("").find("permission"), std::string::npos);
    EXPECT_TRUE(overlayShown.empty());

    EXPECT_EQ(TakePhoto(TurnedPhoto()).Message, Texts::PhotoSuccessMessage);
}

} // namespace
} // namespace ScreenTests
