#include "screens/CodeLookupPage.h"

#include "app/OrientationService.h"
#include "app/RuntimeMarkup.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "screens/ScreenSupport.h"
#include "services/CodeLookupService.h"
#include "services/PhotoUploadService.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/Binding.h"
#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/NavigationPage.h"
#include "platform/media/MediaCapture.h"

#include <algorithm>
#include <regex>
#include <utility>

using namespace Platform::Forms;
using Cargomind::ApiModels::CodeLookupResult;
using Platform::Forget;
using Platform::Scanner::LandscapeScannerPage;

namespace {

// The value rows: which member of the record each of the eight captions shows.
struct ValueRow {
    const char* Caption;
    const char* Member;
};
constexpr ValueRow ValueRows[] = {
    {Texts::LookupDescriptionCaption, "Description"}, {Texts::LookupQuantityCaption, "Quantity"},
    {Texts::LookupWeightCaption, "Weight"},      {Texts::LookupVolumeCaption, "Volume"},
    {Texts::LookupLocationCaption, "Location"},    {Texts::LookupStatusCaption, "Status"},
    {Texts::LookupReferenceCaption, "Reference"},   {Texts::LookupRemarkCaption, "Remark"},
};

IOrientationService& Orientation() { return *DependencyService::Get<IOrientationService>(); }

// An information alert on the application's main page, not awaited.
void AlertOnMainPage(std::string title, std::string message) {
    auto* application = Application::Current();
    if (!application || !application->MainPage())
        return;
    Forget(application->MainPage()->DisplayAlert(std::move(title), std::move(message), Texts::OkText));
}

} // namespace

const BindableProperty& CodeLookupPage::ResultProperty() {
    static const auto property =
        BindableProperty::Create<CodeLookupResult>(Texts::ResultPropertyRegisteredName, "CodeLookupPage", CodeLookupResult{});
    return *property;
}

CodeLookupResult CodeLookupPage::Result() const { return GetValue<CodeLookupResult>(ResultProperty()); }

void CodeLookupPage::SetResult(CodeLookupResult value) {
    SetValue(ResultProperty(), std::move(value));
    OnPropertyChanged(Texts::ResultBindingName);
}
FORMS_REGISTER_PROPERTY(CodeLookupPage, Result)

std::shared_ptr<LandscapeScannerPage> CodeLookupPage::ScannerPage() const {
    std::lock_guard lock(scannerMutex_);
    return scannerPage_;
}

void CodeLookupPage::SetScannerPage(std::shared_ptr<LandscapeScannerPage> scanner) {
    std::shared_ptr<LandscapeScannerPage> previous;
    {
        std::lock_guard lock(scannerMutex_);
        previous = std::exchange(scannerPage_, std::move(scanner));
    }
}

CodeLookupPage::CodeLookupPage() {
    // The value labels read the record through the page under the binding name.
    DefineMember(Texts::ResultBindingName, [this] { return GetValue(ResultProperty()); });
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, Handlers(), &CodeLookupPage::BuildElementTree);
    CodeLabel = FindNamedElement<Label>(*this, Texts::LabelStyleStrong);
    (void)FindNamedElement<Grid>(*this, Texts::LookupPageGridName);
    (void)FindNamedElement<Button>(*this, Texts::ScanButtonName);
    (void)FindNamedElement<Button>(*this, Texts::LookupBackButtonName);
    (void)FindNamedElement<Button>(*this, Texts::LookupPhotoButtonName);
}

MarkupHandlers CodeLookupPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnScanClicked", *this, &CodeLookupPage::OnScanClicked)
        .Add("OnBackClicked", *this, &CodeLookupPage::OnBackClicked)
        .Add("OnTakePhotoClicked", *this, &CodeLookupPage::OnTakePhotoClicked);
    return handlers;
}

void CodeLookupPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::FieldRowHeight, Texts::MainColumnWidth,
                                               Texts::ButtonRowHeight, Texts::ButtonRowHeight, Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth}),
                      Texts::LookupPageGridName);

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::SecondaryAreaTitle);
    header->SetBarColor(Theme::Colour(Texts::SecondaryBarColour));
    grid->Add(header, 0, 0);

    auto code = Named(ViewSupport::MakeLabel(Texts::LabelStyleAccent, Texts::CodePrefix), Texts::LabelStyleStrong);
    code->SetHorizontalTextAlignment(Theme::Centred());
    code->SetMargin(Thickness(0, 10, 0, 0));
    grid->Add(code, 0, 1);

    auto values = std::make_shared<Grid>();
    values->SetMargin(Thickness(5, 30, 5, 0));
    Theme::AddRows(*values, {Texts::LookupValueRowHeight, Texts::LookupValueRowHeight, Texts::LookupValueRowHeight,
                             Texts::LookupValueRowHeight, Texts::LookupValueRowHeight, Texts::LookupValueRowHeight,
                             Texts::LookupValueRowHeight, Texts::LookupValueRowHeight});
    Theme::AddColumns(*values, {Texts::LookupCaptionColumnWidth, Texts::MainColumnWidth});
    int row = 0;
    for (const auto& value : ValueRows) {
        values->Add(ViewSupport::MakeLabel(Texts::LabelStyleFieldName, value.Caption), 0, row);
        auto shown = ViewSupport::MakeLabel(Texts::LabelStyleFieldValue);
        shown->SetBinding(Label::TextProperty(), Binding(std::string(Texts::ResultBindingName) + "." + value.Member,
                                                          BindingMode::OneWay));
        values->Add(shown, 1, row);
        ++row;
    }
    grid->Add(values, 0, 2);

    // The buttons answer the press, as the record detail's back button does.
    auto button = [&](const char* name, const char* caption, int at, const char* handler) {
        auto added = Named(std::make_shared<Button>(), name);
        added->SetText(caption);
        added->SetStyle(Theme::StyleOf(Texts::ButtonStyleLight));
        handlers.Connect(*added, "Pressed", handler);
        grid->Add(added, 0, at);
    };
    button(Texts::ScanButtonName, Texts::ScanCaption, 3, "OnScanClicked");
    button(Texts::LookupPhotoButtonName, Texts::CodeLookupPhotoCaption, 4, "OnTakePhotoClicked");
    button(Texts::LookupBackButtonName, Texts::CodeLookupBackCaption, 5, "OnBackClicked");

    SetContent(grid);
}

void CodeLookupPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopModalAsync()); }

void CodeLookupPage::OnScanClicked(BindableObject&, const EventArgs&) {
    if (ScannerPage())
        return;
    Orientation().ForceLandscape();
    ScanHandled.store(false);

    auto overlay = std::make_shared<ScannerOverlayView>();
    Overlay = overlay;
    Platform::Scanner::ScanningOptions options;
    options.PossibleFormats = {Platform::Scanner::BarcodeFormat::Code128};
    options.DelayBetweenAnalyzingFrames = 5;
    options.DelayBetweenContinuousScans = 15;
    auto scanner = std::make_shared<LandscapeScannerPage>(std::move(options), overlay);
    SetScannerPage(scanner);
    scanner->SetIsScanning(true);

    // The scanner and its overlay keep no page alive; the results arrive on the camera's thread.
    const std::weak_ptr<CodeLookupPage> page = SharedThis<CodeLookupPage>();
    overlay->FirstButtonClicked.Subscribe([page](BindableObject& sender, const EventArgs& args) {
        if (auto alive = page.lock())
            alive->OnCloseScannerClicked(sender, args);
    });
    overlay->SecondButtonClicked.Subscribe([page](BindableObject& sender, const EventArgs& args) {
        if (auto alive = page.lock())
            alive->OnTorchClicked(sender, args);
    });
    scanner->ScanResultReceived.Subscribe([page](BindableObject& sender, const Platform::Scanner::ScanResult& result) {
        if (auto alive = page.lock())
            alive->OnScanResult(sender, result);
    });
    Forget(Platform::Task<>::Run([page, ours = std::weak_ptr(scanner)] { return KeepFocusingAsync(page, ours); }));
    scanner->AutoFocus();
    scanner->Disappearing.Subscribe([page](BindableObject& sender, const EventArgs& args) {
        if (auto alive = page.lock())
            alive->OnScannerDisappearing(sender, args);
    });
    Forget(Navigation().PushModalAsync(scanner));
}

Platform::Task<> CodeLookupPage::KeepFocusingAsync(std::weak_ptr<CodeLookupPage> page,
                                                   std::weak_ptr<LandscapeScannerPage> ours) {
    // The waits go in short steps, each followed by a look, so that the loop ends soon after the scanner has
    // closed or the page has gone instead of outliving them by a whole wait.
    constexpr auto step = std::chrono::milliseconds(50);
    struct Running {
        Running() { ++focusLoops_; }
        ~Running() { --focusLoops_; }
    } running;
    auto next = std::chrono::steady_clock::now() + FocusStartDelay;
    for (;;) {
        {
            auto alive = page.lock();
            if (!alive)
                co_return;
            auto open = alive->ScannerPage();
            const bool goOn = !alive->ScanHandled.load() && open && open == ours.lock();
            if (goOn && std::chrono::steady_clock::now() >= next) {
                open->AutoFocus();
                next = std::chrono::steady_clock::now() + FocusInterval;
            }
            // The page may have gone from the screen meanwhile: if this is its last reference, the page ends
            // on the UI thread, where elements end, not on this worker.
            Device::BeginInvokeOnMainThread([alive = std::move(alive), open = std::move(open)] {});
            if (!goOn)
                co_return;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - std::chrono::steady_clock::now());
        auto pause = Platform::Task<>::Delay(std::clamp(left, std::chrono::milliseconds(1), step));
        co_await pause;
    }
}

void CodeLookupPage::OnTorchClicked(BindableObject&, const EventArgs&) {
    if (auto scanner = ScannerPage())
        scanner->ToggleTorch();
}

Platform::FireAndForget CodeLookupPage::OnCloseScannerClicked(BindableObject&, const EventArgs&) {
    auto scanner = ScannerPage();
    if (!scanner)
        co_return;
    scanner->SetIsAnalyzing(false);
    auto closing = scanner->Navigation().PopModalAsync(false);
    co_await closing;
    SetScannerPage(nullptr);
    Overlay.reset();
}

void CodeLookupPage::OnScannerDisappearing(BindableObject&, const EventArgs&) { SetScannerPage(nullptr); }

void CodeLookupPage::OnScanResult(BindableObject& sender, const Platform::Scanner::ScanResult& result) {
    auto text = ScreenSupport::Trimmed(result.Text);
    if (text.size() <= 6 || text.substr(0, 6).find(Texts::CodePrefix) == std::string::npos)
        return;
    if (ScanHandled.exchange(true))
        return;
    // The sender is the scanner page; the page's reference to it belongs to the UI thread.
    if (auto* scanner = dynamic_cast<LandscapeScannerPage*>(&sender))
        scanner->SetIsAnalyzing(false);
    Device::BeginInvokeOnMainThread([page = SharedThis<CodeLookupPage>(), text = std::move(text)] {
        Forget(page->Navigation().PopModalAsync());
        Orientation().ForcePortrait();
        Forget(page->LookupCodeAsync(text));
    });
}

Platform::Task<> CodeLookupPage::LookupCodeAsync(std::string code) {
    Platform::Log::WriteLine("code lookup: " + code);
    static const std::regex cleanup(Texts::CodeCleanupPattern);
    code = std::regex_replace(code, cleanup, "");
    if (code.starts_with(Texts::CodePrefix))
        code.erase(0, std::string_view(Texts::CodePrefix).size());
    if (code.size() != 18) {
        AlertOnMainPage(Texts::LookupAlertTitle, code + Texts::WrongLengthMessage);
        co_return;
    }
    // The code goes into the request's path; server access escapes it there.
    auto lookup = CodeLookupService::GetByCodeAlternateAsync(code);
    auto result = co_await lookup;
    if (!result) {
        AlertOnMainPage(Texts::NoAnswerTitle, Texts::NoAnswerMessageBefore + code + Texts::NoAnswerMessageAfter);
        co_return;
    }
    if (!result->Found) {
        AlertOnMainPage(Texts::LookupAlertTitle, Texts::NotFoundMessageBefore + code + Texts::NotFoundMessageAfter);
        co_return;
    }
    CodeLabel->SetText(result->Key.value_or(""));
    SetResult(std::move(*result));
}

// Failures of the media component (a refused camera) and of the upload task (no network) go to the
// unhandled-error reporter's alert; the page stays usable.
Platform::FireAndForget CodeLookupPage::OnTakePhotoClicked(BindableObject&, const EventArgs&) {
    const auto key = Result().Key;
    if (!key)
        co_return;
    std::string category = Texts::SecondCategory;
    auto choosing = DisplayActionSheet(Texts::PhotoKindTitle, std::string(Texts::ActionSheetCancelText), std::nullopt,
                                       {Texts::PhotoKindFirstOption, Texts::PhotoKindSecondOption});
    const auto choice = co_await choosing;
    if (choice == Texts::ActionSheetCancelText)
        co_return;
    if (choice == Texts::PhotoKindFirstOption)
        category = Texts::FirstCategory;

    auto& media = Platform::Media::MediaCapture::Current();
    auto initialising = media.Initialize();
    (void)co_await initialising;
    if (!media.IsCameraAvailable() || !media.IsTakePhotoSupported()) {
        auto alert = DisplayAlert(Texts::CameraUnavailableTitle, Texts::CameraUnavailableMessage, Texts::OkText);
        co_await alert;
        co_return;
    }

    Platform::Media::MediaCaptureOptions options;
    options.Directory = Texts::SecondaryAreaId;
    options.Name = ScreenSupport::FileNamePiece(*key) + Texts::PhotoNameSeparator +
                   Platform::DateTime::Now().ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix;
    options.SetCompressionQuality(80);
    options.MaxWidthHeight = 2500;
    auto capture = media.TakePhotoAsync(std::move(options));
    auto photo = co_await capture;
    if (!photo)
        co_return;

    auto stream = photo->GetStream();
    auto bytes = StreamHelper::ReadAllBytes(*stream);
    auto upload = PhotoUploadService::UploadPhotoAsync(*key, std::move(bytes), category);
    if (co_await upload)
        AlertOnMainPage(Texts::LookupPhotoSuccessTitle, Texts::LookupPhotoSuccessMessage);
    else
        AlertOnMainPage(Texts::LookupPhotoFailureTitle, Texts::LookupPhotoFailureMessage);
}
