#include "tests/screens/ScreenTestSupport.h"

#include "app/AppDelegate.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "screens/CodeLookupPage.h"
#include "screens/SecondaryMenuPage.h"
#include "services/ApiConstants.h"
#include "tests/platform/scanner/FrameFixtures.h"
#include "tests/services/ServicesTestSupport.h"

#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/ios/UIApplication.h"
#include "platform/ios/UIDevice.h"
#include "platform/media/Camera.h"
#include "platform/media/JpegCodec.h"
#include "platform/scanner/LandscapeScannerPage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

namespace ScreenTests {
namespace {

using namespace Platform::Forms;
using Platform::Scanner::LandscapeScannerPage;
using Platform::Scanner::ScanResult;
using Sandbox::Fault;

constexpr char LookupPath[] = "/api/codes/search/";
constexpr char PhotoPath[] = "/api/photos/";

// The secondary menu, signed in, with the code lookup opened by its row-5 button.
class CodeLookupPageTest : public ScreenTest {
protected:
    void SetUp() override {
        SignInSecondary();
        ASSERT_TRUE(driver.RunUntil([&] { return std::dynamic_pointer_cast<SecondaryMenuPage>(driver.VisiblePage()) != nullptr; }));
        driver.RunUntilIdle();
        ClickButton(Texts::FirstFeatureCaption);
        ASSERT_TRUE(driver.RunUntil([&] { return std::dynamic_pointer_cast<CodeLookupPage>(driver.VisiblePage()) != nullptr; }));
        driver.RunUntilIdle();
        page = std::dynamic_pointer_cast<CodeLookupPage>(driver.VisiblePage());
        Cargomind().ClearRequests();
    }
    void TearDown() override {
        // Every scanner is closed by now; its focus loop ends at its next look.
        EXPECT_TRUE(driver.RunUntil([] { return CodeLookupPage::FocusLoopsRunning() == 0; }, Patience));
        CodeLookupPage::FocusStartDelay = std::chrono::milliseconds(3000);
        CodeLookupPage::FocusInterval = std::chrono::milliseconds(500);
    }

    // The scan button; the scanner page it opens.
    std::shared_ptr<LandscapeScannerPage> Scan() {
        ClickButton(Texts::ScanCaption);
        return std::dynamic_pointer_cast<LandscapeScannerPage>(driver.VisiblePage());
    }
    void Deliver(const std::shared_ptr<LandscapeScannerPage>& scanner, const std::string& text) {
        std::thread([&] { scanner->ScanResultReceived.Raise(*scanner, ScanResult(text, Platform::Scanner::BarcodeFormat::Code128)); })
            .join();
        driver.RunUntilIdle();
    }

    std::vector<std::string> Lookups() {
        std::vector<std::string> codes;
        for (const auto& line : RequestLines(Cargomind()))
            if (line.starts_with(std::string("GET ") + LookupPath))
                codes.push_back(line.substr(4 + std::string(LookupPath).size()));
        return codes;
    }

    // The eight value labels' texts, in row order.
    std::vector<std::string> Values() {
        std::vector<std::string> texts;
        for (auto& label : driver.FindAll<Label>())
            if (label->Style() == Theme::StyleOf(Texts::LabelStyleFieldValue))
                texts.push_back(label->Text());
        return texts;
    }

    // A scan of the text that is accepted, and the lookup that follows it.
    void ScanAndLookUp(const std::string& text) {
        auto scanner = Scan();
        ASSERT_TRUE(scanner);
        Deliver(scanner, text);
        ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == page; }, Patience));
        driver.RunUntilIdle();
    }

    std::shared_ptr<CodeLookupPage> page;
};

TEST_F(CodeLookupPageTest, TheFirstSixCharactersDecideWhetherAResultCounts) {
    struct Case {
        const char* Name;
        std::string Text;
        bool Accepted;
    };
    const Case cases[] = {
        {"six characters, prefix included", "AB00CD", false},
        {"six characters after trimming", "   0012AB   ", false},
        {"prefix in the fifth and sixth", "ABCD00X", true},
        {"prefix only after the sixth", "ABCDEF00123", false},
        {"prefix at the start", "00340123450000000017", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        auto scanner = Scan();
        ASSERT_TRUE(scanner);
        EXPECT_FALSE(page->ScanHandled());
        Deliver(scanner, c.Text);
        EXPECT_EQ(page->ScanHandled(), c.Accepted);
        EXPECT_EQ(scanner->IsAnalyzing(), !c.Accepted);
        if (c.Accepted) {
            EXPECT_EQ(driver.VisiblePage(), page);
            driver.Dialogs().CancelAll();
            driver.RunUntilIdle();
        } else {
            EXPECT_EQ(driver.VisiblePage(), scanner);
            ClickButton(Texts::BackText);
            driver.RunUntilIdle();
        }
        EXPECT_FALSE(page->ScannerPage());
    }
}

TEST_F(CodeLookupPageTest, TwoResultsMakeOneLookupAndOneClose) {
    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    std::vector<std::thread> cameras;
    for (const char* text : {"(00)340123450000000017", "(00)340123450000000024"})
        cameras.emplace_back([scanner, text] { scanner->ScanResultReceived.Raise(*scanner, ScanResult(text, Platform::Scanner::BarcodeFormat::Code128)); });
    for (auto& thread : cameras)
        thread.join();
    ASSERT_TRUE(driver.RunUntil([&] { return Lookups().size() == 1 && page->CodeLabel->Text() != Texts::CodePrefix; }, Patience));
    driver.RunUntilIdle();
    EXPECT_EQ(Lookups().size(), 1u);
    EXPECT_EQ(driver.VisiblePage(), page);
    EXPECT_TRUE(Application()->ModalStack().size() == 1u) << "only the lookup page stays";
}

TEST_F(CodeLookupPageTest, TheCodeIsCleanedCheckedAndLookedUp) {
    struct Case {
        const char* Name;
        std::string Scanned;
        std::optional<std::string> LookedUp; // nothing: no server call
        const char* Title;                   // nullptr: the record shows
        std::string Message;
    };
    const std::string wrongLength = Texts::WrongLengthMessage;
    const Case cases[] = {
        {"GS1 brackets", "(00)340123450000000017", "340123450000000017", nullptr, ""},
        {"prefix stripped once", "00340123450000000024", "340123450000000024", nullptr, ""},
        {"blanks and dashes go", " 00 3401-2345-0000-0000-31 ", "340123450000000031", nullptr, ""},
        {"17 characters", "(00)34012345000000001", std::nullopt, Texts::LookupAlertTitle, "34012345000000001" + wrongLength},
        {"19 characters", "(00)3401234500000000171", std::nullopt, Texts::LookupAlertTitle, "3401234500000000171" + wrongLength},
        {"prefix not at the start", "AB00CD340123450000000", std::nullopt, Texts::LookupAlertTitle,
         "AB00CD340123450000000" + wrongLength},
        {"not found", "(00)340123450000000048", "340123450000000048", Texts::LookupAlertTitle,
         Texts::NotFoundMessageBefore + std::string("340123450000000048") + Texts::NotFoundMessageAfter},
        {"unknown to the server", "(00)340123450000000099", "340123450000000099", Texts::NoAnswerTitle,
         Texts::NoAnswerMessageBefore + std::string("340123450000000099") + Texts::NoAnswerMessageAfter},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Cargomind().ClearRequests();
        const auto labelBefore = page->CodeLabel->Text();
        const auto valuesBefore = Values();
        ScanAndLookUp(c.Scanned);
        if (c.Title) {
            const auto alert = ExpectAlert();
            EXPECT_EQ(alert.Page, Application()->MainPage());
            EXPECT_EQ(alert.Title, c.Title);
            EXPECT_EQ(alert.Message, c.Message);
            EXPECT_EQ(alert.Cancel, Texts::OkText);
            EXPECT_EQ(page->CodeLabel->Text(), labelBefore);
            EXPECT_EQ(Values(), valuesBefore);
        } else {
            ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text() != labelBefore; }, Patience));
        }
        EXPECT_EQ(Lookups(), c.LookedUp ? std::vector<std::string>{*c.LookedUp} : std::vector<std::string>{});
    }
}

TEST_F(CodeLookupPageTest, AFoundRecordFillsTheKeyAndTheEightValues) {
    EXPECT_EQ(page->CodeLabel->Text(), Texts::CodePrefix);
    EXPECT_EQ(Values(), (std::vector<std::string>{"", "0", "0", "0", "", "", "", ""})) << "the empty record";
    std::vector<std::string> changed;
    const ScopedSubscription subscription = page->PropertyChanged.Subscribe(
        [&](BindableObject&, const PropertyChangedEventArgs& args) { changed.push_back(args.PropertyName); });
    ScanAndLookUp("(00)340123450000000024");
    ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text() == "K-0024"; }, Patience));
    EXPECT_EQ(Values(), (std::vector<std::string>{"Machine parts", "3", "1280", "4.2", "Bay 9", "Inspection",
                                                  "PO-88130", "Check seal"}));
    EXPECT_NE(std::find(changed.begin(), changed.end(), Texts::ResultBindingName), changed.end());
    EXPECT_EQ(page->Result().Key, std::optional<std::string>("K-0024"));
}

TEST_F(CodeLookupPageTest, TheScannerTurnsTheDeviceAndTheCloseButtonEndsItsFocusing) {
    CodeLookupPage::FocusStartDelay = std::chrono::milliseconds(0);
    CodeLookupPage::FocusInterval = std::chrono::milliseconds(5);
    auto delegate = std::dynamic_pointer_cast<AppDelegate>(Platform::iOS::UIApplication::SharedApplication()->Delegate());
    auto mask = [&] { return delegate->GetSupportedInterfaceOrientations(*Platform::iOS::UIApplication::SharedApplication(), nullptr); };
    const auto portraitMask = mask();
    auto& device = Platform::iOS::UIDevice::CurrentDevice();

    auto scanner = Scan();
    ASSERT_TRUE(scanner);
    EXPECT_EQ(static_cast<int>(device.Orientation()), 4) << "landscape while the scanner shows";
    EXPECT_NE(mask(), portraitMask);
    // A second tap while it is open does nothing.
    page->OnScanClicked(*page, EventArgs());
    EXPECT_EQ(page->ScannerPage(), scanner);
    ASSERT_TRUE(driver.RunUntil([&] { return scanner->AutoFocusRequests() > 3; }, Patience));

    ClickButton(Texts::BackText);
    driver.RunUntilIdle();
    EXPECT_FALSE(page->ScannerPage());
    EXPECT_FALSE(page->Overlay);
    EXPECT_FALSE(scanner->IsAnalyzing());
    EXPECT_EQ(driver.VisiblePage(), page);
    EXPECT_EQ(mask(), portraitMask);
    EXPECT_TRUE(Lookups().empty());
    // The loop has ended: no more requests to the closed scanner.
    const int requests = scanner->AutoFocusRequests();
    EXPECT_FALSE(driver.RunUntil([&] { return scanner->AutoFocusRequests() > requests + 1; }, std::chrono::milliseconds(200)));

    // A new scan can start at once; an accepted one turns the device back to portrait.
    auto next = Scan();
    ASSERT_TRUE(next);
    EXPECT_NE(next, scanner);
    Deliver(next, "(00)340123450000000017");
    ASSERT_TRUE(driver.RunUntil([&] { return driver.VisiblePage() == page; }, Patience));
    EXPECT_EQ(static_cast<int>(device.Orientation()), 1);
    // The lookup it started ends before the app goes: its answer would otherwise arrive with the app gone.
    ASSERT_TRUE(driver.RunUntil(
        [&] { return page->CodeLabel->Text() != Texts::CodePrefix || driver.Dialogs().Pending().has_value(); },
        Patience));
}

TEST_F(CodeLookupPageTest, ThePhotoIsForTheShownRecordInTheChosenCategory) {
    // Before a lookup: nothing at all.
    ClickButton(Texts::CodeLookupPhotoCaption);
    driver.RunUntilIdle();
    EXPECT_TRUE(driver.Dialogs().Shown().empty());
    EXPECT_EQ(camera->PendingCaptures(), 0u);

    ScanAndLookUp("(00)340123450000000031"); // key "K 0031/B"
    ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text() == "K 0031/B"; }, Patience));

    struct Case {
        const char* Option;
        const char* Category;
    };
    for (const auto& c : {Case{Texts::PhotoKindFirstOption, Texts::FirstCategory},
                          Case{Texts::PhotoKindSecondOption, Texts::SecondCategory}}) {
        SCOPED_TRACE(c.Option);
        Cargomind().ClearRequests();
        camera->TakePhoto(ServicesTest::JpegBytes());
        ClickButton(Texts::CodeLookupPhotoCaption);
        ASSERT_TRUE(DialogArrives());
        const auto sheet = driver.Dialogs().Pending().value();
        EXPECT_EQ(sheet.Title, Texts::PhotoKindTitle);
        EXPECT_EQ(sheet.Buttons, (std::vector<std::string>{Texts::PhotoKindFirstOption, Texts::PhotoKindSecondOption}));
        EXPECT_EQ(sheet.Cancel, Texts::ActionSheetCancelText);
        driver.Dialogs().Choose(c.Option);
        const auto alert = ExpectAlert();
        EXPECT_EQ(alert.Page, Application()->MainPage());
        EXPECT_EQ(alert.Title, Texts::LookupPhotoSuccessTitle);
        EXPECT_EQ(alert.Message, Texts::LookupPhotoSuccessMessage);
        EXPECT_EQ(driver.VisiblePage(), page);

        const auto requests = Cargomind().Requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].Method, "POST");
        EXPECT_EQ(std::string(requests[0].Path()), std::string(PhotoPath) + "K%200031%2FB/" + c.Category);
        const auto parts = ServicesTest::PartsOf(requests[0]);
        ASSERT_EQ(parts.size(), 2u);
        EXPECT_EQ(parts[1].Body, "K 0031/B");
    }
    // The photos stay in the area's folder under names made from the key, which cannot leave it.
    int photos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::Media::Camera::Folder() / Texts::SecondaryAreaId))
        photos += entry.path().filename().string().starts_with(std::string("K 0031B") + Texts::PhotoNameSeparator);
    EXPECT_EQ(photos, 2);
}

TEST_F(CodeLookupPageTest, PhotoCancelCameraAndFailure) {
    ScanAndLookUp("(00)340123450000000017");
    ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text() == "K-0017"; }, Patience));
    Cargomind().ClearRequests();

    // The sheet cancelled: the camera is not touched.
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::ActionSheetCancelText);
    driver.RunUntilIdle();
    EXPECT_EQ(camera->PendingCaptures(), 0u);

    // No camera: the shared camera alert on the page.
    camera->SetHasCamera(false);
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindFirstOption);
    const auto cameraAlert = ExpectAlert();
    EXPECT_EQ(cameraAlert.Page, page);
    EXPECT_EQ(cameraAlert.Title, Texts::CameraUnavailableTitle);
    EXPECT_EQ(cameraAlert.Message, Texts::CameraUnavailableMessage);
    camera->SetHasCamera(true);

    // A refused camera permission: the error alert; nothing is sent.
    camera->Refuse("the camera permission was refused");
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindFirstOption);
    const auto refused = ExpectAlert();
    EXPECT_EQ(refused.Title, "Error");
    EXPECT_NE(refused.Message.value_or("").find("permission"), std::string::npos);
    EXPECT_TRUE(Cargomind().Requests().empty());

    // Refused by the server: the failure alert on the main page.
    Cargomind().SetFault("POST", std::string(PhotoPath) + "*", Fault::WithJsonBody("false"));
    camera->TakePhoto(ServicesTest::JpegBytes());
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindSecondOption);
    const auto failure = ExpectAlert();
    EXPECT_EQ(failure.Page, Application()->MainPage());
    EXPECT_EQ(failure.Title, Texts::LookupPhotoFailureTitle);
    EXPECT_EQ(failure.Message, Texts::LookupPhotoFailureMessage);

    // A cut-off upload: the error alert; the page stays.
    Cargomind().SetFault("POST", std::string(PhotoPath) + "*", Fault::Dropped());
    camera->TakePhoto(ServicesTest::JpegBytes());
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindSecondOption);
    EXPECT_EQ(ExpectAlert().Title, "Error");
    EXPECT_EQ(driver.VisiblePage(), page);
}

TEST_F(CodeLookupPageTest, KeysFromTheServerMakeVisibleNamesAndBoundedAlerts) {
    // A key of dots would name a hidden file; a huge one a name the folder cannot take, whose error must not
    // carry the whole key to the screen.
    Cargomind().SetFault("GET", std::string(LookupPath) + "*", Fault::WithJsonBody(R"({"Found":true,"Key":".."})"));
    ScanAndLookUp("(00)340123450000000031");
    ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text() == ".."; }, Patience));
    camera->TakePhoto(ServicesTest::JpegBytes());
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindFirstOption);
    ExpectAlert(); // the server refuses such a key; what counts here is the file's name
    int photos = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Platform::Media::Camera::Folder() / Texts::SecondaryAreaId)) {
        ++photos;
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
    }
    EXPECT_EQ(photos, 1);

    const std::string hugeKey(10 * 1024 * 1024, 'K');
    Cargomind().SetFault("GET", std::string(LookupPath) + "*",
                         Fault::WithJsonBody(R"({"Found":true,"Key":")" + hugeKey + R"("})"));
    ScanAndLookUp("(00)340123450000000031");
    ASSERT_TRUE(driver.RunUntil([&] { return page->CodeLabel->Text().size() == hugeKey.size(); }, Patience));
    Cargomind().ClearRequests();
    camera->TakePhoto(ServicesTest::JpegBytes());
    ClickButton(Texts::CodeLookupPhotoCaption);
    ASSERT_TRUE(DialogArrives());
    driver.Dialogs().Choose(Texts::PhotoKindFirstOption);
    const auto error = ExpectAlert();
    EXPECT_EQ(error.Title, Texts::LookupPhotoErrorTitle);
    EXPECT_LE(error.Title.size() + error.Message.value_or("").size(), 400u);
    EXPECT_TRUE(Cargomind().Requests().empty()) << "nothing is sent";
    EXPECT_EQ(driver.VisiblePage(), page);
}

TEST_F(CodeLookupPageTest, BackClosesTheLookup) {
    ClickButton(Texts::CodeLookupBackCaption);
    ASSERT_TRUE(driver.RunUntil([&] { return std::dynamic_pointer_cast<SecondaryMenuPage>(driver.VisiblePage()) != nullptr; }));
    EXPECT_TRUE(Application()->ModalStack().empty());
}

} // namespace
} // namespace ScreenTests
