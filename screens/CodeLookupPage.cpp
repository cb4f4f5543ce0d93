#include "screens/CodeLookupPage.h"

#include "app/OrientationService.h"
#include "app/RuntimeMarkup.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/PhotoFlow.h"
#include "flows/ScreenSupport.h"
#include "services/CodeLookupService.h"
#include "services/PhotoUploadService.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/Log.h"
#include "platform/forms/Binding.h"
#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/NavigationPage.h"
#include "platform/media/MediaCapture.h"

#include <regex>
#include <utility>

using namespace Platform::Forms;
using Cargomind::ApiModels::CodeLookupResult;
using Platform::Forget;
using Platform::Scanner::LandscapeScannerPage;
using ScreenSupport::SubscribeWeak;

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
void AlertOnMainPage(std::string_view title, std::string_view message) { ScreenSupport::AlertOnMainPage(title, message, Texts::OkText); }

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
    Theme::AddColumns(*values, {Texts::LookupCaptionColumnWidth, Texts::MainColumnWidth});
    int row = 0;
    for (const auto& value : ValueRows) {
        Theme::AddRows(*values, {Texts::LookupValueRowHeight});
        values->Add(ViewSupport::MakeLabel(Texts::LabelStyleFieldName, value.Caption), 0, row);
        auto shown = ViewSupport::MakeLabel(Texts::LabelStyleFieldValue);
        shown->SetBinding(Label::TextProperty(), Binding(std::string(Texts::ResultBindingName) + "." + value.Member,
                                                          BindingMode::OneWay));
        values->Add(shown, 1, row);
        ++row;
    }
    grid->Add(values, 0, 2);

    // The buttons answer the press, as the record detail's back button does.
    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::ScanCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnScanClicked", .Row = 3,
               .Event = "Pressed", .Name = Texts::ScanButtonName});
    AddButton(*grid, handlers,
              {.Text = Texts::CodeLookupPhotoCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnTakePhotoClicked",
               .Row = 4, .Event = "Pressed", .Name = Texts::LookupPhotoButtonName});
    AddButton(*grid, handlers,
              {.Text = Texts::CodeLookupBackCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnBackClicked",
               .Row = 5, .Event = "Pressed", .Name = Texts::LookupBackButtonName});

    SetContent(grid);
}

void CodeLookupPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopModalAsync()); }

void CodeLookupPage::OnScanClicked(BindableObject&, const EventArgs&) {
    if (ScannerPage())
        return;
    Orientation().ForceLandscape();
    auto overlay = std::make_shared<ScannerOverlayView>();
    Platform::Scanner::ScanningOptions options;
    options.PossibleFormats = {Platform::Scanner::BarcodeFormat::Code128};
    options.DelayBetweenAnalyzingFrames = 5;
    options.DelayBetweenContinuousScans = 15;
    auto scanner = scan_.Begin(std::move(options), overlay);
    if (!scanner)
        return;
    Overlay = overlay;
    scan_.Keep(SubscribeWeak(overlay->FirstButtonClicked, *this, &CodeLookupPage::OnCloseScannerClicked));
    scan_.Keep(SubscribeWeak(overlay->SecondButtonClicked, *this, &CodeLookupPage::OnTorchClicked));
    scan_.Keep(SubscribeWeak(scanner->ScanResultReceived, *this, &CodeLookupPage::OnScanResult));
    scan_.StartFocusLoop(FocusStartDelay, FocusInterval);
    scanner->AutoFocus();
    scan_.Keep(SubscribeWeak(scanner->Disappearing, *this, &CodeLookupPage::OnScannerDisappearing));
    Forget(Navigation().PushModalAsync(scanner));
}

void CodeLookupPage::OnTorchClicked(BindableObject&, const EventArgs&) { scan_.ToggleTorch(false); }

Platform::FireAndForget CodeLookupPage::OnCloseScannerClicked(BindableObject&, const EventArgs&) {
    const auto closing = scan_.CloseAsync();
    co_await closing;
    Overlay.reset();
}

void CodeLookupPage::OnScannerDisappearing(BindableObject&, const EventArgs&) { scan_.Reset(); }

void CodeLookupPage::OnScanResult(BindableObject& sender, const Platform::Scanner::ScanResult& result) {
    auto text = ScreenSupport::Trimmed(result.Text);
    if (text.size() <= 6 || text.substr(0, 6).find(Texts::CodePrefix) == std::string::npos)
        return;
    if (!scan_.TakeFirst(sender))
        return;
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

// Failures of the media component (a refused camera, a name the folder cannot take) and of the upload task (no
// network) are logged and shown in an error alert on the main page, its text bounded; the page stays usable.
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

    try {
        const auto ready = PhotoFlow::CameraReadyAsync(
            {.On = SharedThis<CodeLookupPage>(), .Message = Texts::CameraUnavailableMessage, .Button = Texts::OkText});
        if (!co_await ready)
            co_return;
        Platform::Media::MediaCaptureOptions options;
        options.Directory = Texts::SecondaryAreaId;
        options.Name = PhotoFlow::PhotoName(*key, Texts::PhotoNameSeparator);
        options.SetCompressionQuality(80);
        options.MaxWidthHeight = 2500;
        auto capture = Platform::Media::MediaCapture::Current().TakePhotoAsync(std::move(options));
        auto photo = co_await capture;
        if (!photo)
            co_return;

        auto bytes = StreamHelper::ReadAllBytes(*photo->GetStream());
        auto upload = PhotoUploadService::UploadPhotoAsync(*key, std::move(bytes), category);
        if (co_await upload)
            AlertOnMainPage(Texts::LookupPhotoSuccessTitle, Texts::LookupPhotoSuccessMessage);
        else
            AlertOnMainPage(Texts::LookupPhotoFailureTitle, Texts::LookupPhotoFailureMessage);
    } catch (const std::exception& error) {
        Platform::Log::WriteLine(error);
        AlertOnMainPage(Texts::LookupPhotoErrorTitle, error.what());
    }
}
