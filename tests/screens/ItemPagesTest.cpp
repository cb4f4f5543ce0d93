// The item list, the item detail and its photo flow, driven as a user would over the app launched through its
// delegate, against the sandbox servers and their fault switches.

#include "tests/screens/ScreenTestSupport.h"

#include "app/Texts.h"
#include "screens/ItemDetailPage.h"
#include "screens/ItemListPage.h"
#include "screens/PrimaryMenuPage.h"
#include "services/ApiConstants.h"
#include "views/BusyOverlayView.h"
#include "views/DetailCardView.h"
#include "views/DetailGridView.h"
#include "views/PageHeaderView.h"

#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/media/Camera.h"
#include "platform/media/ExifMetadata.h"
#include "platform/media/JpegCodec.h"
#include "platform/media/MediaPicker.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;
namespace fs = std::filesystem;

// A media picker whose photo gets its data when the test gives it (never, unless it does).
class PickerWithoutData final : public Platform::Media::IMediaPicker {
public:
    Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> TakePhotoAsync(Platform::Media::MediaPickerOptions) override {
        ++Taken;
        return Platform::Task<std::shared_ptr<Platform::Media::MediaFile>>::FromResult(file);
    }
    std::atomic<int> Taken{0};
    std::shared_ptr<Platform::Media::MediaFile> file = std::make_shared<Platform::Media::MediaFile>();
};

// Signed in to the primary area, on its menu.
class ItemPagesTest : public ScreenTest {
protected:
    ItemPagesTest() {
        SignInPrimary();
        driver.RunUntilIdle();
        Kvar().ClearRequests();
    }

    static fs::path StorageFolder() {
        return fs::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) / Texts::StorageFolderName;
    }

    // The menu's item-list button.
    std::shared_ptr<ItemListPage> ShowList() {
        EXPECT_TRUE(std::dynamic_pointer_cast<PrimaryMenuPage>(driver.VisiblePage()));
        ClickButton(Texts::ItemsButtonText);
        auto list = std::dynamic_pointer_cast<ItemListPage>(driver.VisiblePage());
        EXPECT_TRUE(list);
        return list;
    }

    // A detail page for the item of that id, as the list opens it.
    std::shared_ptr<ItemDetailPage> ShowDetail(int id) {
        auto item = std::make_shared<ItemRecord>();
        item->Id = id;
        auto detail = std::make_shared<ItemDetailPage>();
        detail->SetItem(item);
        Platform::Forget(Navigation()->Navigation().PushAsync(detail));
        driver.RunUntilIdle();
        return detail;
    }

    // The numbers the rows show, in row order.
    std::vector<std::string> RowNumbers(const ItemListPage& list) const {
        std::vector<std::string> numbers;
        for (const auto& child : list.ItemRows->Children())
            numbers.push_back(std::dynamic_pointer_cast<DetailGridView>(child)->Item()->Number.value_or(""));
        return numbers;
    }

    std::vector<std::string> CardReferences(const ItemDetailPage& detail) const {
        std::vector<std::string> references;
        for (const auto& child : detail.CardsLayout->Children())
            references.push_back(std::dynamic_pointer_cast<DetailCardView>(child)->Item()->Reference.value_or(""));
        return references;
    }
};

TEST_F(ItemPagesTest, ListShowsEveryItemInOrderAndRebuildsOnEachAppearing) {
    auto list = ShowList();
    ASSERT_TRUE(driver.RunUntil([&] { return list->ItemRows->Children().Count() == 3; }));
    EXPECT_EQ(RowNumbers(*list), (std::vector<std::string>{"A-1001", "A-1002", "A-1003"}));

    // A tap opens exactly that row's item; back on the list, the rows are fetched and built again, once.
    driver.Tap(*list->ItemRows->Children()[1]);
    auto detail = std::dynamic_pointer_cast<ItemDetailPage>(driver.VisiblePage());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Item()->Id, 1002);
    Kvar().ClearRequests();
    driver.PressBack();
    ASSERT_EQ(driver.VisiblePage(), list);
    ASSERT_TRUE(driver.RunUntil([&] {
        for (const auto& request : Kvar().Requests())
            if (request.Path() == "/api/items")
                return true;
        return false;
    }));
    driver.RunUntil([&] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(RowNumbers(*list), (std::vector<std::string>{"A-1001", "A-1002", "A-1003"}));

    driver.Tap(*list->ItemRows->Children()[2]);
    detail = std::dynamic_pointer_cast<ItemDetailPage>(driver.VisiblePage());
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->Item()->Id, 1003) << "the rebuilt row opens its own item";
    // The detail's reload reads the app's stored login on a worker; the app must outlive it.
    EXPECT_TRUE(driver.RunUntil(
        [&] { return detail->Header->Title() == std::string(Texts::ItemDetailTitlePrefix) + "1003"; }));
}

TEST_F(ItemPagesTest, ListKeepsItsRowsAndSaysNothingWhenTheServerFails) {
    struct Case {
        const char* Name;
        const char* Path;
        Sandbox::Fault Fault;
    };
    const Case cases[] = {
        {"unreachable", "/api/ping", Sandbox::Fault::WithStatus(503)},
        {"error status", "/api/items", Sandbox::Fault::WithStatus(500)},
        {"unreadable list", "/api/items", Sandbox::Fault::WithBody(Sandbox::Fault::BodyKind::Malformed)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Kvar().ClearFaults();
        auto list = ShowList();
        ASSERT_TRUE(driver.RunUntil([&] { return list->ItemRows->Children().Count() == 3; }));
        Kvar().SetFault("GET", c.Path, c.Fault);
        Kvar().ClearRequests();
        auto detail = std::make_shared<ItemDetailPage>();
        Platform::Forget(Navigation()->Navigation().PushAsync(detail)); // no item: it shows nothing and asks for nothing
        driver.RunUntilIdle();
        driver.PressBack();
        ASSERT_TRUE(Kvar().WaitForRequests(1, std::chrono::seconds(5)));
        driver.RunUntil([&] { return false; }, std::chrono::milliseconds(300));
        EXPECT_EQ(RowNumbers(*list), (std::vector<std::string>{"A-1001", "A-1002", "A-1003"}));
        EXPECT_TRUE(driver.Dialogs().Shown().empty());
        driver.PressBack();
    }
}

TEST_F(ItemPagesTest, DetailShowsTheFetchedItemWithACardPerEntryAndTheColourRule) {
    auto detail = ShowDetail(1001);
    ASSERT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 3; }));
    EXPECT_EQ(detail->Header->Title(), std::string(Texts::ItemDetailTitlePrefix) + "1001");
    EXPECT_EQ(CardReferences(*detail), (std::vector<std::string>{"REF-5001 / N", "REF-5002", "REF-5003"}));
    const auto first = Color::FromHex(Texts::CardColourFirstHex);
    const auto second = Color::FromHex(Texts::CardColourSecondHex);
    std::vector<Color> colours;
    for (const auto& child : detail->CardsLayout->Children())
        colours.push_back(std::dynamic_pointer_cast<DetailCardView>(child)->CardColor());
    EXPECT_EQ(colours, (std::vector<Color>{first, second, first})) << "\"Done\" matches in any letter case";

    // Each appearing removes the cards and builds them again from a fresh fetch.
    Kvar().ClearRequests();
    detail->SendDisappearing();
    detail->SendAppearing();
    EXPECT_TRUE(detail->CardsLayout->Children().Empty());
    ASSERT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 3; }));
    driver.RunUntil([&] { return false; }, std::chrono::milliseconds(200));
    EXPECT_EQ(detail->CardsLayout->Children().Count(), 3u);
}

TEST_F(ItemPagesTest, DetailWhoseReloadAnswersNothingShowsNoCardsAndDoesNothingAfterwards) {
    Kvar().SetFault("GET", "/api/items/1001", Sandbox::Fault::WithStatus(404));
    auto detail = ShowDetail(1001);
    ASSERT_TRUE(driver.RunUntil([&] { return !detail->Item(); }));
    driver.RunUntilIdle();
    EXPECT_TRUE(detail->CardsLayout->Children().Empty());
    EXPECT_EQ(detail->Header->Title(), Texts::ItemDetailTitle);

    Kvar().ClearFaults();
    Kvar().ClearRequests();
    detail->SendDisappearing();
    detail->SendAppearing();
    driver.Click(*ButtonWithText(Texts::SendText));
    driver.Click(*ButtonWithText(Texts::PhotoText));
    driver.RunUntil([&] { return false; }, std::chrono::milliseconds(200));
    EXPECT_TRUE(Kvar().Requests().empty());
    EXPECT_TRUE(driver.Dialogs().Shown().empty()) << "send and photo do nothing without an item";
}

TEST_F(ItemPagesTest, SendShowsTheSameAlertWhateverTheActionAnswers) {
    struct Case {
        const char* Name;
        bool Accept;
        std::optional<Sandbox::Fault> PingFault;
        std::optional<Sandbox::Fault> ActionFault;
        bool Sent;
        bool Alert;
    };
    const Case cases[] = {
        {"declined", false, {}, {}, false, false},
        {"unreachable", true, Sandbox::Fault::WithStatus(503), {}, false, false},
        {"answered true", true, {}, {}, true, true},
        {"answered false", true, {}, Sandbox::Fault::WithJsonBody("false"), true, true},
    };
    auto detail = ShowDetail(1001);
    ASSERT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 3; }));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Kvar().ClearFaults();
        if (c.PingFault)
            Kvar().SetFault("GET", "/api/ping", *c.PingFault);
        if (c.ActionFault)
            Kvar().SetFault("POST", "/api/actions/two/1001", *c.ActionFault);
        Kvar().ClearRequests();
        const auto shownBefore = driver.Dialogs().Shown().size();

        driver.Click(*ButtonWithText(Texts::SendText));
        auto confirmation = driver.Dialogs().Pending();
        ASSERT_TRUE(confirmation);
        EXPECT_EQ(confirmation->Page, Application()->MainPage());
        EXPECT_EQ(confirmation->Title, Texts::SendText);
        EXPECT_EQ(confirmation->Message, Texts::SendQuestion);
        driver.Confirm(c.Accept);
        if (c.Alert) {
            ASSERT_TRUE(driver.RunUntil([&] { return driver.Dialogs().Pending().has_value(); }));
            auto alert = driver.Dialogs().Pending();
            EXPECT_EQ(alert->Title, Texts::SendText);
            EXPECT_EQ(alert->Message, Texts::SendResultMessage);
            EXPECT_EQ(alert->Cancel, Texts::OkText);
            driver.DismissAlert();
        } else {
            driver.RunUntil([&] { return false; }, std::chrono::milliseconds(300));
            EXPECT_EQ(driver.Dialogs().Shown().size(), shownBefore + 1);
        }
        bool sent = false;
        for (const auto& request : Kvar().Requests())
            sent = sent || request.Path() == "/api/actions/two/1001";
        EXPECT_EQ(sent, c.Sent);
    }
}

class ItemPhotoTest : public ItemPagesTest {
protected:
    ItemPhotoTest() {
        detail = ShowDetail(1001);
        EXPECT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 3; }));
        driver.RunUntilIdle();
        uploadsBefore = KvarUploads().size();
        overlaySubscription = detail->BusyOverlay->PropertyChanged.Subscribe(
            [this](BindableObject&, const PropertyChangedEventArgs&) {
                if (detail->BusyOverlay->IsVisible())
                    overlayShown = true;
            });
    }

    // Photo button, then the entry of that name.
    void ChooseEntry(std::string_view name) {
        driver.Click(*ButtonWithText(Texts::PhotoText));
        auto sheet = driver.Dialogs().Pending();
        ASSERT_TRUE(sheet);
        driver.ChooseAction(name);
    }

    // Runs until an alert is on screen, or the overlay is hidden again with nothing shown.
    void RunUntilSettled() {
        ASSERT_TRUE(driver.RunUntil([&] {
            return driver.Dialogs().Pending().has_value() ||
                   (!detail->PhotoPicker() && !detail->BusyOverlay->IsVisible() && overlayShown);
        }, std::chrono::seconds(20)));
    }

    std::shared_ptr<ItemDetailPage> detail;
    std::size_t uploadsBefore = 0;
    bool overlayShown = false;
    ScopedSubscription overlaySubscription;
};

TEST_F(ItemPhotoTest, SheetOffersEachEntryNameOnceAndCancelDoesNothing) {
    driver.Click(*ButtonWithText(Texts::PhotoText));
    auto sheet = driver.Dialogs().Pending();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->Kind, DialogKind::ActionSheet);
    EXPECT_EQ(sheet->Page, Application()->MainPage());
    EXPECT_EQ(sheet->Title, Texts::EntryChoiceTitle);
    EXPECT_EQ(sheet->Cancel, Texts::ActionSheetCancelText);
    EXPECT_EQ(sheet->Buttons, (std::vector<std::string>{"North gate check", "Weighing", "Bay 4 storage"}));
    driver.ChooseAction(Texts::ActionSheetCancelText);
    EXPECT_FALSE(detail->PhotoPicker());
    EXPECT_EQ(camera->PendingCaptures(), 0u);

    // Dismissed without a choice: the same.
    driver.Click(*ButtonWithText(Texts::PhotoText));
    driver.Dialogs().Answer(ActionSheetResult::Dismissed());
    driver.RunUntilIdle();
    EXPECT_FALSE(detail->PhotoPicker());
    EXPECT_EQ(camera->PendingCaptures(), 0u);
}

TEST_F(ItemPhotoTest, PhotoIsUploadedUprightWithTheEntrysValuesAndASecondTapIsIgnored) {
    ChooseEntry("North gate check");
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }));
    EXPECT_TRUE(detail->PhotoPicker());
    const auto dialogsBefore = driver.Dialogs().Shown().size();
    driver.Click(*ButtonWithText(Texts::PhotoText));
    EXPECT_EQ(driver.Dialogs().Shown().size(), dialogsBefore) << "a second tap while the camera is open";

    camera->TakePhoto(TurnedPhoto());
    RunUntilSettled();
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(detail->BusyOverlay->IsVisible());
    auto alert = driver.Dialogs().Pending();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Page, Application()->MainPage());
    EXPECT_EQ(alert->Title, Texts::PhotoText);
    EXPECT_EQ(alert->Message, Texts::PhotoSuccessMessage);
    driver.DismissAlert();

    const auto uploads = KvarUploads();
    ASSERT_EQ(uploads.size(), uploadsBefore + 1);
    const auto request = nlohmann::json::parse(std::ifstream(uploads.back() / "request.json"));
    const auto texts = request.at("UrlTexts").get<std::vector<std::string>>();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_TRUE(texts[0].starts_with(std::string("1001") + Texts::ItemPhotoNameSeparator)) << texts[0];
    EXPECT_EQ(texts[1], Texts::ItemPhotoUploadUrlPart);
    EXPECT_EQ(texts[2], "REF-5001  N") << "the filter text removed, the ends trimmed";
    std::ifstream headers(uploads.back() / "part-1.headers");
    const std::string headerText((std::istreambuf_iterator<char>(headers)), std::istreambuf_iterator<char>());
    EXPECT_NE(headerText.find(std::string(ApiConstants::UploadPartHeaderName) + ": REF-5001 / N" +
                              Texts::ReferenceNameSeparator + "North gate check"),
              std::string::npos)
        << headerText;
    const auto photo = ReadBytes(uploads.back() / "part-1.jpg");
    const auto picture = Platform::Media::DecodeJpeg(photo);
    EXPECT_LE(std::max(picture.Width, picture.Height), 2500);
    EXPECT_LT(picture.Width, picture.Height) << "drawn upright: the phone was held upright";
    EXPECT_EQ(Platform::Media::ReadOrientation(photo), Platform::Media::ImageOrientation::Up);
    EXPECT_TRUE(fs::exists(StorageFolder() / texts[0])) << "the scaled file stays in the storage folder";
    EXPECT_FALSE(detail->PhotoPicker());
}

TEST_F(ItemPhotoTest, FailedUploadShowsTheFailureAlertAndABrokenPhotoShowsNothing) {
    Kvar().SetFault("POST", "/api/uploads/*", Sandbox::Fault::WithStatus(500));
    ChooseEntry("Weighing");
    camera->TakePhoto(TurnedPhoto());
    RunUntilSettled();
    auto alert = driver.Dialogs().Pending();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->Title, Texts::PhotoText);
    EXPECT_EQ(alert->Message, Texts::PhotoFailureMessage);
    EXPECT_FALSE(detail->BusyOverlay->IsVisible());
    driver.DismissAlert();

    // A photo that the camera cannot develop (it records an orientation that does not exist) is a failed
    // capture: no overlay, nothing shown, nothing uploaded.
    Kvar().ClearFaults();
    overlayShown = false;
    const auto uploads = KvarUploads().size();
    auto shown = driver.Dialogs().Shown().size();
    ChooseEntry("Weighing");
    auto bitmap = Platform::Media::DecodeJpeg(TurnedPhoto());
    const std::vector<std::uint8_t> badExif{'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8, 0, 1, 0x01, 0x12,
                                            0, 3, 0, 0, 0, 1, 0, 9, 0, 0, 0, 0, 0, 0};
    const auto encoded = Platform::Media::EncodeJpeg(bitmap, 90, badExif);
    camera->TakePhoto(std::vector<std::uint8_t>(encoded.begin(), encoded.end()));
    ASSERT_TRUE(driver.RunUntil([&] { return !detail->PhotoPicker(); }));
    driver.RunUntilIdle();
    EXPECT_FALSE(overlayShown);
    EXPECT_EQ(driver.Dialogs().Shown().size(), shown + 1) << "only the sheet";
    EXPECT_EQ(KvarUploads().size(), uploads);

    // A scale that throws: the overlay goes, nothing shows, nothing is uploaded.
    DependencyService::RegisterSingleton<IImageScaler>(std::make_shared<FailingScaler>());
    shown = driver.Dialogs().Shown().size();
    ChooseEntry("Weighing");
    camera->TakePhoto(TurnedPhoto());
    RunUntilSettled();
    EXPECT_TRUE(overlayShown);
    EXPECT_FALSE(detail->BusyOverlay->IsVisible());
    EXPECT_FALSE(driver.Dialogs().Pending());
    EXPECT_EQ(driver.Dialogs().Shown().size(), shown + 1) << "only the sheet";
    EXPECT_EQ(KvarUploads().size(), uploads);
}

TEST_F(ItemPhotoTest, ClosedCameraOrPhotoWithoutDataShowsNothingAndThePhotoButtonWorksAgain) {
    ChooseEntry("Weighing");
    camera->Cancel();
    ASSERT_TRUE(driver.RunUntil([&] { return !detail->PhotoPicker(); }));
    driver.RunUntilIdle();
    EXPECT_FALSE(overlayShown);

    auto picker = std::make_shared<PickerWithoutData>();
    DependencyService::RegisterSingleton<Platform::Media::IMediaPicker>(picker);
    ChooseEntry("Weighing");
    ASSERT_TRUE(driver.RunUntil([&] { return picker->Taken == 1; }));
    ASSERT_TRUE(driver.RunUntil([&] { return !detail->PhotoPicker(); }, std::chrono::seconds(20)));
    driver.RunUntilIdle();
    EXPECT_TRUE(overlayShown) << "the page was busy while the data was awaited";
    EXPECT_FALSE(detail->BusyOverlay->IsVisible()) << "a capture whose data never came is a failed capture";
    EXPECT_EQ(KvarUploads().size(), uploadsBefore);
    EXPECT_TRUE(fs::is_empty(StorageFolder()));

    const auto shown = driver.Dialogs().Shown().size();
    driver.Click(*ButtonWithText(Texts::PhotoText));
    EXPECT_EQ(driver.Dialogs().Shown().size(), shown + 1) << "the photo button works again";
    driver.ChooseAction(Texts::ActionSheetCancelText);
}

TEST_F(ItemPhotoTest, TheOverlayCoversThePageWhileThePhotosDataIsAwaited) {
    auto picker = std::make_shared<PickerWithoutData>();
    picker->file = std::make_shared<Platform::Media::MediaFile>("late.jpg");
    DependencyService::RegisterSingleton<Platform::Media::IMediaPicker>(picker);
    ChooseEntry("Weighing");
    // The photo has come without its data: the overlay goes up at once (or, wrongly, the wait gives up first).
    ASSERT_TRUE(driver.RunUntil([&] { return detail->BusyOverlay->IsVisible() || !detail->PhotoPicker(); },
                                std::chrono::seconds(20)));
    EXPECT_TRUE(detail->BusyOverlay->IsVisible());
    EXPECT_TRUE(detail->PhotoPicker()) << "still waiting for the data";

    picker->file->SetData(TurnedPhoto());
    RunUntilSettled();
    ASSERT_TRUE(driver.Dialogs().Pending());
    EXPECT_EQ(driver.Dialogs().Pending()->Message, Texts::PhotoSuccessMessage);
    EXPECT_FALSE(detail->BusyOverlay->IsVisible());
    driver.DismissAlert();
    EXPECT_EQ(KvarUploads().size(), uploadsBefore + 1);
}

TEST_F(ItemPagesTest, AnEntryWithoutAReferenceSendsNothingAndSaysThePhotoFailed) {
    const char* const entries[] = {R"({"Name":"Gate","Status":"Open"})", R"({"Name":"Gate","Reference":" ","Status":"Open"})"};
    for (const char* entry : entries) {
        SCOPED_TRACE(entry);
        Kvar().SetFault("GET", "/api/items/1001",
                        Sandbox::Fault::WithJsonBody(std::string(R"({"Id":1001,"Entries":[)") + entry + "]}"));
        auto detail = ShowDetail(1001);
        ASSERT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 1; }));
        const auto uploads = KvarUploads().size();
        Kvar().ClearRequests();

        camera->TakePhoto(TurnedPhoto());
        ClickButton(Texts::PhotoText);
        ASSERT_TRUE(driver.Dialogs().Pending());
        driver.ChooseAction("Gate");
        ExpectAlert({.Page = Application()->MainPage(), .Title = Texts::PhotoText,
                     .Message = Texts::PhotoFailureMessage, .Button = Texts::OkText});
        EXPECT_FALSE(detail->BusyOverlay->IsVisible());
        EXPECT_EQ(KvarUploads().size(), uploads);
        for (const auto& line : RequestLines(Kvar()))
            EXPECT_EQ(line.find("upload"), std::string::npos) << line;
        ClickButton(Texts::BackText);
        driver.RunUntilIdle();
    }
}

TEST_F(ItemPhotoTest, ACameraThatFailsLeavesThePhotoButtonWorking) {
    Platform::Media::Camera::SetSetup({.CameraAvailable = false});
    ChooseEntry("Weighing");
    ASSERT_TRUE(driver.RunUntil([&] { return !detail->PhotoPicker(); }));
    driver.RunUntilIdle();
    EXPECT_FALSE(overlayShown);
    if (driver.Dialogs().Pending())
        driver.DismissAlert(); // the unhandled-error reporter's alert, when the camera refused at once

    Platform::Media::Camera::SetSetup({});
    camera->TakePhoto(TurnedPhoto());
    ChooseEntry("Weighing");
    RunUntilSettled();
    ASSERT_TRUE(driver.Dialogs().Pending());
    EXPECT_EQ(driver.Dialogs().Pending()->Message, Texts::PhotoSuccessMessage);
    driver.DismissAlert();
}

TEST_F(ItemPagesTest, EntryTextsFromTheServerCannotSmuggleAHeaderOrLeaveTheStorageFolder) {
    // The name and reference end up in the part header and the URL; the file is named after the item only.
    Kvar().SetFault("GET", "/api/items/1001",
                    Sandbox::Fault::WithJsonBody(R"({"Id":1001,"Entries":[{"Name":"Gate\r\nX-Injected: 1",)"
                                                 R"("Reference":"../../outside\n","Status":"Open"}]})"));
    auto detail = ShowDetail(1001);
    ASSERT_TRUE(driver.RunUntil([&] { return detail->CardsLayout->Children().Count() == 1; }));
    const auto uploads = KvarUploads().size();

    camera->TakePhoto(TurnedPhoto());
    ClickButton(Texts::PhotoText);
    ASSERT_TRUE(driver.Dialogs().Pending());
    driver.ChooseAction("Gate\r\nX-Injected: 1");
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(driver.Dialogs().Pending()->Message, Texts::PhotoFailureMessage) << "the part header refuses the name";
    driver.DismissAlert();

    EXPECT_EQ(KvarUploads().size(), uploads);
    for (const auto& line : RequestLines(Kvar()))
        EXPECT_EQ(line.find("upload"), std::string::npos) << line;
    for (const auto& file : fs::directory_iterator(StorageFolder()))
        EXPECT_TRUE(file.path().filename().string().starts_with(std::string("1001") + Texts::ItemPhotoNameSeparator))
            << file.path();
    EXPECT_FALSE(fs::exists(StorageFolder().parent_path() / "outside"));
}

} // namespace
} // namespace ScreenTests
