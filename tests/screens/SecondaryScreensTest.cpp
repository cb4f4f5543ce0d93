#include "tests/screens/ScreenTestSupport.h"

#include "app/SelectionState.h"
#include "app/Texts.h"
#include "screens/CodeLookupPage.h"
#include "screens/RecordDetailPage.h"
#include "screens/SecondaryMenuPage.h"
#include "services/ApiConstants.h"
#include "tests/services/ServicesTestSupport.h"

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Image.h"
#include "platform/forms/Picker.h"
#include "platform/media/Camera.h"
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Sandbox::Fault;

// Signed in to the secondary area through its login page, on the menu the hub then opens.
class SecondaryScreensTest : public ScreenTest {
protected:
    void SetUp() override {
        SignInSecondary();
        menu = Shown<SecondaryMenuPage>();
        ASSERT_TRUE(menu);
        Cargomind().ClearRequests();
    }

    // The visible page once it is a P and has appeared; null when none comes.
    template <class P>
    std::shared_ptr<P> Shown() {
        if (!driver.RunUntil([&] { return std::dynamic_pointer_cast<P>(driver.VisiblePage()) != nullptr; }))
            return nullptr;
        driver.RunUntilIdle();
        return std::dynamic_pointer_cast<P>(driver.VisiblePage());
    }

    ShownDialog Pending() { return driver.Dialogs().Pending().value_or(ShownDialog{}); }

    std::size_t CountOf(std::string_view requestLine) {
        auto lines = RequestLines(Cargomind());
        return static_cast<std::size_t>(std::ranges::count(lines, std::string(requestLine)));
    }

    // Opens the record list of the menu and picks the option that reads so.
    std::shared_ptr<RecordDetailPage> OpenRecord(std::string_view option) {
        ClickButton(Texts::SecondFeatureCaption);
        EXPECT_TRUE(DialogArrives());
        driver.Dialogs().Choose(option);
        return Shown<RecordDetailPage>();
    }

    std::shared_ptr<SecondaryMenuPage> menu;
};

TEST_F(SecondaryScreensTest, HubOpensTheMenuWhichGreetsOnEveryAppearing) {
    EXPECT_EQ(menu->UserLabel->Text(), std::string(Texts::GreetingPrefix) + DisplayText);
    EXPECT_EQ(menu->NumberPicker->SelectedIndex(), 0);
    EXPECT_EQ(SelectionState::Number, 1);

    driver.Choose(*menu->NumberPicker, 1);
    EXPECT_EQ(SelectionState::Number, 2);

    // Away to a record and back: the greeting is read again, the picker starts over on the first list.
    driver.App()->Properties()[std::string(Texts::LoginUserKey)] = std::string("Someone Else");
    auto detail = OpenRecord("Warehouse B - Returns");
    ASSERT_TRUE(detail);
    driver.Press(*detail->BackButton);
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == menu; }));
    EXPECT_EQ(menu->UserLabel->Text(), std::string(Texts::GreetingPrefix) + "Someone Else");
    EXPECT_EQ(menu->NumberPicker->SelectedIndex(), 0);
    EXPECT_EQ(SelectionState::Number, 1);
}

TEST_F(SecondaryScreensTest, RecordListOffersTheChosenListAndOpensThePick) {
    ClickButton(Texts::SecondFeatureCaption);
    ASSERT_TRUE(DialogArrives());
    auto sheet = Pending();
    EXPECT_EQ(sheet.Kind, DialogKind::ActionSheet);
    EXPECT_EQ(sheet.Page, Navigation()->CurrentPage());
    EXPECT_EQ(sheet.Title, std::string(Texts::SheetTitlePrefix) + Texts::FirstListChoice);
    EXPECT_EQ(sheet.Message, std::optional<std::string>(Texts::SheetMessage));
    EXPECT_EQ(sheet.Buttons,
              (std::vector<std::string>{"Dock 4 - Morning shift", "Dock 7 - Evening shift", "Rail siding - Night shift"}));
    EXPECT_EQ(sheet.Cancel, std::optional<std::string>(Texts::ActionSheetCancelText));
    EXPECT_EQ(RequestLines(Cargomind()), (std::vector<std::string>{"GET /api/ping", "GET /api/records/1"}));

    // Cancel: nothing pushed.
    driver.Dialogs().Choose(Texts::ActionSheetCancelText);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.VisiblePage(), menu);
    EXPECT_EQ(Navigation()->StackDepth(), 2u);

    // The second list: its number in the request and its name in the title; a pick opens that record.
    driver.Choose(*menu->NumberPicker, 1);
    ClickButton(Texts::SecondFeatureCaption);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Title, std::string(Texts::SheetTitlePrefix) + Texts::SecondListChoice);
    EXPECT_EQ(CountOf("GET /api/records/2"), 1u);
    driver.Dialogs().Choose("Warehouse C - Damaged goods");
    auto detail = Shown<RecordDetailPage>();
    ASSERT_TRUE(detail && detail->Record);
    EXPECT_EQ(detail->Record->Id, 7102);
    EXPECT_EQ(detail->HeadingLabel->Text(), "Damaged goods");
    EXPECT_EQ(detail->TextLabel->Text(), "Warehouse C");
    EXPECT_FALSE(detail->SendButton->IsVisible());
}

TEST_F(SecondaryScreensTest, RecordListAlerts) {
    struct Case {
        const char* Name;
        const char* Method;
        const char* Path;
        Fault Given;
        const char* Title;
        const char* Message;
        bool RecordsRequested;
    };
    const Case cases[] = {
        {"unreachable", "GET", "/api/ping", Fault::WithStatus(503), Texts::UnreachableTitle,
         Texts::RecordListUnreachableMessage, false},
        {"empty list", "GET", "/api/records/1", Fault::WithJsonBody("[]"), Texts::NoRecordsTitle,
         Texts::NoRecordsMessage, true},
        {"no list", "GET", "/api/records/1", Fault::WithJsonBody("null"), Texts::NoRecordsTitle,
         Texts::NoRecordsMessage, true},
        {"non-success status", "GET", "/api/records/1", Fault::WithStatus(500), Texts::NoRecordsTitle,
         Texts::NoRecordsMessage, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Cargomind().ClearFaults();
        Cargomind().ClearRequests();
        Cargomind().SetFault(c.Method, c.Path, c.Given);
        ClickButton(Texts::SecondFeatureCaption);
        ASSERT_TRUE(DialogArrives());
        auto alert = Pending();
        EXPECT_EQ(alert.Kind, DialogKind::Alert);
        EXPECT_EQ(alert.Page, menu);
        EXPECT_EQ(alert.Title, c.Title);
        EXPECT_EQ(alert.Message, std::optional<std::string>(c.Message));
        EXPECT_EQ(alert.Cancel, std::optional<std::string>(Texts::OkText));
        EXPECT_EQ(CountOf("GET /api/records/1"), c.RecordsRequested ? 1u : 0u);
        driver.Dialogs().Dismiss();
        driver.RunUntilIdle();
        EXPECT_FALSE(driver.Dialogs().Pending());
        EXPECT_EQ(driver.VisiblePage(), menu);
    }
}

TEST_F(SecondaryScreensTest, RecordRequestErrorIsReportedAndTheMenuStaysUsable) {
    Cargomind().SetFault("GET", "/api/records/1", Fault::Dropped());
    ClickButton(Texts::SecondFeatureCaption);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Kind, DialogKind::Alert);
    EXPECT_EQ(Pending().Title, "Error") << "the unhandled-error reporter's alert";
    driver.Dialogs().Dismiss();

    Cargomind().ClearFaults();
    ClickButton(Texts::SecondFeatureCaption);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Kind, DialogKind::ActionSheet);
    EXPECT_EQ(driver.VisiblePage(), menu);
}

TEST_F(SecondaryScreensTest, LogoutDeclinedKeepsEverythingAcceptedClearsAndReturnsToTheHub) {
    ClickButton(Texts::LogoutCaption);
    ASSERT_TRUE(DialogArrives());
    auto question = Pending();
    EXPECT_EQ(question.Kind, DialogKind::Confirmation);
    EXPECT_EQ(question.Title, Texts::LogoutTitle);
    EXPECT_EQ(question.Message, std::optional<std::string>(Texts::LogoutMessage));
    EXPECT_EQ(question.Accept, std::optional<std::string>(Texts::YesText));
    EXPECT_EQ(question.Cancel, std::optional<std::string>(Texts::NoText));
    driver.Dialogs().Confirm(false);
    driver.RunUntilIdle();
    EXPECT_EQ(driver.VisiblePage(), menu);
    EXPECT_TRUE(driver.App()->Properties().contains(ApiConstants::LoginTokenKey));

    ClickButton(Texts::LogoutCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Confirm(true);
    ASSERT_TRUE(driver.RunUntil([&] { return Navigation()->StackDepth() == 1u; }));
    EXPECT_TRUE(driver.App()->Properties().empty());
    EXPECT_TRUE(Application::PropertiesStore()->Load().empty());
    EXPECT_FALSE(StoredMarker());
    EXPECT_FALSE(menu->Parent());
}

TEST_F(SecondaryScreensTest, TheCodeLookupOpensModallyAndBackReturnsToTheHub) {
    ClickButton(Texts::FirstFeatureCaption);
    ASSERT_TRUE(Shown<CodeLookupPage>());
    EXPECT_EQ(Application()->ModalStack().size(), 1u);
    ClickButton(Texts::CodeLookupBackCaption);
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == menu; }));

    ClickButton(Texts::BackText);
    ASSERT_TRUE(driver.RunUntil([&] { return Navigation()->StackDepth() == 1u; }));
}

TEST(CleanInputTest, RemovesTheMarksInOrderAndTrims) {
    const std::string first = Texts::ScannerSymbologyPrefix;  // "]C1"
    const std::string second = Texts::ScannerGroupSeparator; // group separator
    const std::string third = Texts::ItemPhotoNameSeparator;  // "_"
    struct Case {
        std::string Given;
        std::string Expected;
    };
    const Case cases[] = {
        {"  ABC123  ", "ABC123"},
        {"\tABC123\r\n", "ABC123"},
        {first + "AB" + first + "C" + second + "1" + second + "2" + third + "3" + third, "ABC123"},
        {"   ", ""},
        {"", ""},
        // A removal that forms an earlier mark again leaves it: "]C" + GS + "1" becomes "]C1".
        {"]C" + second + "1X", "]C1X"},
        // One that forms a later mark has it removed too: "_" is removed last.
        {"A" + first + "_B", "AB"},
        // Case matters: "]c1" is no mark.
        {"]c1X", "]c1X"},
        {" A B ", "A B"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondaryMenuPage::CleanInput(c.Given), c.Expected) << "given '" << c.Given << "'";
}

TEST_F(SecondaryScreensTest, RecordDetailPhotoAndSendFlow) {
    auto detail = OpenRecord("Dock 4 - Morning shift");
    ASSERT_TRUE(detail);
    EXPECT_EQ(detail->HeadingLabel->Text(), "Morning shift");
    EXPECT_EQ(detail->TextLabel->Text(), "Dock 4");
    EXPECT_FALSE(detail->SendButton->IsVisible());
    EXPECT_EQ(detail->PhotoButton->Text(), Texts::RecordPhotoCaption);

    // A photo: named for the record in the secondary area's folder; the send button appears.
    camera->TakePhoto(ServicesTest::JpegBytes());
    driver.Click(*detail->PhotoButton);
    ASSERT_TRUE(driver.RunUntil([&] { return detail->SendButton->IsVisible(); }));
    ASSERT_TRUE(detail->Photo);
    const std::filesystem::path path = detail->Photo->Path();
    EXPECT_EQ(path.parent_path(), Platform::Media::Camera::Folder() / Texts::SecondaryAreaId);
    const std::string name = path.filename().string();
    EXPECT_EQ(name.rfind(std::string("7001") + Texts::PhotoNameSeparator, 0), 0u) << name;
    EXPECT_EQ(name.size(), 5 + 14 + std::string(Texts::PhotoFileSuffix).size()) << name;
    EXPECT_TRUE(name.ends_with(Texts::PhotoFileSuffix));
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(detail->PhotoButton->Text(), Texts::RetakeCaption);
    EXPECT_EQ(detail->PhotoPreview->Source(), ImageSource::FromFile(path.string()));

    // A cancelled retake keeps the photo.
    const auto firstPhoto = detail->Photo;
    camera->Cancel();
    driver.Click(*detail->PhotoButton);
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 0; }));
    driver.RunUntilIdle();
    EXPECT_EQ(detail->Photo, firstPhoto);
    EXPECT_TRUE(detail->SendButton->IsVisible());

    // Unreachable: the alert, no upload, the photo kept.
    Cargomind().SetFault("GET", "/api/ping", Fault::WithStatus(503));
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Page, detail);
    EXPECT_EQ(Pending().Title, Texts::UnreachableTitle);
    EXPECT_EQ(Pending().Message, std::optional<std::string>(Texts::SendUnreachableMessage));
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    EXPECT_EQ(CountOf("POST /api/records/photo"), 0u);
    EXPECT_EQ(detail->Photo, firstPhoto);

    // A false answer: the failure alert, the photo kept.
    Cargomind().ClearFaults();
    Cargomind().SetFault("POST", "/api/records/photo", Fault::WithJsonBody("false"));
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Page, detail);
    EXPECT_EQ(Pending().Title, Texts::SendFailedTitle);
    EXPECT_EQ(Pending().Message, std::optional<std::string>(Texts::SendFailedMessage));
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    EXPECT_EQ(detail->Photo, firstPhoto);
    EXPECT_EQ(driver.VisiblePage(), detail);

    // Accepted: the question on the main page; yes opens the camera again for the same record.
    Cargomind().ClearFaults();
    Cargomind().ClearRequests();
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    auto question = Pending();
    EXPECT_EQ(question.Kind, DialogKind::Confirmation);
    EXPECT_EQ(question.Page, Navigation());
    EXPECT_EQ(question.Title, Texts::PhotoSuccessMessage);
    EXPECT_EQ(question.Message, std::optional<std::string>(Texts::AnotherPhotoQuestion));
    ASSERT_EQ(CountOf("POST /api/records/photo"), 1u);
    const auto upload = Cargomind().Requests().back();
    const auto parts = ServicesTest::PartsOf(upload);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1].Body, "7001");
    driver.Dialogs().Confirm(true);
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 1; }));
    EXPECT_EQ(driver.VisiblePage(), detail);
    camera->Cancel();
    ASSERT_TRUE(driver.RunUntil([&] { return camera->PendingCaptures() == 0; }));

    // No: back to the menu.
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Confirm(false);
    ASSERT_TRUE(Shown<SecondaryMenuPage>());
    EXPECT_FALSE(detail->Parent());
}

TEST_F(SecondaryScreensTest, AnAnswerToASendThatComesAfterBackActsOnNothing) {
    // The send shows no progress and back works meanwhile; whatever the server then answers, the menu stays
    // as it is: no question on the main page, no camera, no pop, no error.
    struct Case {
        const char* Name;
        Fault Answer;
    };
    const Case cases[] = {{"accepted", Fault{}}, {"refused", Fault::WithJsonBody("false")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto detail = OpenRecord("Dock 4 - Morning shift");
        ASSERT_TRUE(detail);
        camera->TakePhoto(ServicesTest::JpegBytes());
        driver.Click(*detail->PhotoButton);
        ASSERT_TRUE(driver.RunUntil([&] { return detail->SendButton->IsVisible(); }));

        const auto gate = std::make_shared<Sandbox::AnswerGate>();
        auto held = c.Answer;
        held.Gate = gate;
        Cargomind().SetFault("POST", "/api/records/photo", held);
        driver.Click(*detail->SendButton);
        ASSERT_TRUE(RunUntilHeld(*gate));
        driver.Press(*detail->BackButton);
        ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == menu; }));
        const auto dialogsBefore = driver.Dialogs().Shown().size();

        gate->Release();
        ASSERT_TRUE(driver.RunUntil(
            [&] { return detail.use_count() == 1 || driver.Dialogs().Pending().has_value(); }, Patience));
        driver.RunUntilIdle();
        EXPECT_EQ(driver.Dialogs().Shown().size(), dialogsBefore);
        EXPECT_EQ(camera->PendingCaptures(), 0u);
        EXPECT_EQ(driver.VisiblePage(), menu);
        EXPECT_EQ(Navigation()->StackDepth(), 2u);
        Cargomind().ClearFaults();
    }
}

TEST_F(SecondaryScreensTest, RecordDetailFailuresAreReportedAndThePageStaysUsable) {
    auto detail = OpenRecord("Dock 4 - Morning shift");
    ASSERT_TRUE(detail);

    // The camera refused: the reporter's alert, no photo.
    camera->Refuse("the camera permission was refused");
    driver.Click(*detail->PhotoButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Title, "Error");
    EXPECT_NE(Pending().Message.value_or("").find("permission"), std::string::npos);
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    EXPECT_FALSE(detail->Photo);
    EXPECT_FALSE(detail->SendButton->IsVisible());

    // The upload cut off: the reporter's alert; the photo stays and goes with the next send.
    camera->TakePhoto(ServicesTest::JpegBytes());
    driver.Click(*detail->PhotoButton);
    ASSERT_TRUE(driver.RunUntil([&] { return detail->SendButton->IsVisible(); }));
    Cargomind().SetFault("POST", "/api/records/photo", Fault::Dropped());
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Title, "Error");
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    EXPECT_EQ(driver.VisiblePage(), detail);
    ASSERT_TRUE(detail->Photo);

    Cargomind().ClearFaults();
    driver.Click(*detail->SendButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Title, Texts::PhotoSuccessMessage);
}

TEST_F(SecondaryScreensTest, RecordDetailWithoutCameraOrRecord) {
    // No camera: the alert on the page; nothing else changes.
    auto detail = OpenRecord("Dock 7 - Evening shift");
    Cargomind().ClearRequests();
    camera->SetHasCamera(false);
    driver.Click(*detail->PhotoButton);
    ASSERT_TRUE(DialogArrives());
    EXPECT_EQ(Pending().Page, detail);
    EXPECT_EQ(Pending().Title, Texts::CameraUnavailableTitle);
    EXPECT_EQ(Pending().Message, std::optional<std::string>(Texts::CameraUnavailableMessage));
    driver.Dialogs().Dismiss();
    driver.RunUntilIdle();
    EXPECT_FALSE(detail->Photo);
    EXPECT_FALSE(detail->SendButton->IsVisible());
    // A send without a photo does nothing.
    detail->OnSendClicked(*detail->SendButton, EventArgs());
    driver.RunUntilIdle();
    EXPECT_FALSE(driver.Dialogs().Pending());
    EXPECT_EQ(CountOf("GET /api/ping"), 0u);

    // Without a record: empty labels, no send button.
    camera->SetHasCamera(true);
    auto bare = std::make_shared<RecordDetailPage>();
    Platform::Forget(Navigation()->Navigation().PushAsync(bare));
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == bare; }));
    EXPECT_EQ(bare->HeadingLabel->Text(), "");
    EXPECT_EQ(bare->TextLabel->Text(), "");
    EXPECT_FALSE(bare->SendButton->IsVisible());
}

} // namespace
} // namespace ScreenTests
