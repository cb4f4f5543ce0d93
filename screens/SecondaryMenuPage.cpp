#include "screens/SecondaryMenuPage.h"

#include "app/RuntimeMarkup.h"
#include "app/SelectionState.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/PhotoFlow.h"
#include "flows/ScreenSupport.h"
#include "screens/CodeLookupPage.h"
#include "screens/RecordDetailPage.h"
#include "services/RecordService.h"
#include "services/SecondaryApiClient.h"
#include "views/PageHeaderView.h"

#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/NavigationPage.h"
#include "platform/storage/FileSystem.h"

#include <utility>

using namespace Platform::Forms;
using Platform::Forget;
using ScreenSupport::SubscribeWeak;

namespace {

// A fixed text removed from left to right, without overlap, in one pass.
std::string RemoveAll(std::string text, std::string_view removed) {
    if (removed.empty())
        return text;
    std::string result;
    std::size_t from = 0;
    for (auto found = text.find(removed); found != std::string::npos; found = text.find(removed, from)) {
        result.append(text, from, found - from);
        from = found + removed.size();
    }
    result.append(text, from);
    return result;
}

} // namespace

SecondaryMenuPage::SecondaryMenuPage()
    : MenuPageBase({.UserLabel = Texts::SecondaryMenuUserLabelName, .BusyOverlay = Texts::SecondaryMenuBusyOverlayName}) {
    const auto handlers = Handlers();
    BuildTree(*this, handlers, &SecondaryMenuPage::BuildElementTree);
    FindMenuElements();
    pageGrid_ = FindNamedElement<Grid>(*this, Texts::SecondaryMenuPageGridName);
    NumberPicker = FindNamedElement<Picker>(*this, Texts::NumberPickerName);
    // Once, not on every appearing: the handler only copies the picker's position, so more subscriptions
    // would change nothing.
    handlers.Connect(*NumberPicker, "SelectedIndexChanged", "OnNumberChanged");
}

MarkupHandlers SecondaryMenuPage::Handlers() {
    auto handlers = MenuPageBase::Handlers();
    handlers.Add("OnShowRecordsClicked", *this, &SecondaryMenuPage::OnShowRecordsClicked)
        .Add("OnCodeLookupClicked", *this, &SecondaryMenuPage::OnCodeLookupClicked)
        .Add("OnNumberChanged", *this, &SecondaryMenuPage::OnNumberChanged);
    return handlers;
}

void SecondaryMenuPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::ShortRowHeight,
                                               Texts::ButtonRowHeight, Texts::TitleFontSize, Texts::ButtonRowHeight,
                                               Texts::ButtonRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight,
                                               Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth}),
                      Texts::SecondaryMenuPageGridName);

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::SecondaryAreaTitle);
    header->SetBarColor(Theme::Colour(Texts::SecondaryBarColour));
    grid->Add(header, 0, 0);
    grid->Add(MakeGreetingLabel(), 0, 1);

    auto caption = std::make_shared<Label>();
    caption->SetText(Texts::PickerCaption);
    caption->SetMargin(Thickness(20, 0, 0, 0));
    grid->Add(caption, 0, 2);

    auto picker = Named(std::make_shared<Picker>(), Texts::NumberPickerName);
    picker->SetMargin(Thickness(20, 0, 20, 0));
    picker->Items().Add(Texts::FirstListChoice);
    picker->Items().Add(Texts::SecondListChoice);
    grid->Add(picker, 0, 3);

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::FirstFeatureCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnCodeLookupClicked", .Row = 5});
    AddButton(*grid, handlers,
              {.Text = Texts::SecondFeatureCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnShowRecordsClicked", .Row = 6});
    AddLogoutAndBack(*grid, handlers, 8);

    SetContentUnderOverlay(grid);
}

void SecondaryMenuPage::OnAppearing() {
    MenuPageBase::OnAppearing();
    NumberPicker->SetSelectedIndex(0);
    SelectionState::Number = NumberPicker->SelectedIndex() + 1;
}

void SecondaryMenuPage::OnNumberChanged(BindableObject&, const EventArgs&) {
    SelectionState::Number = NumberPicker->SelectedIndex() + 1;
}

void SecondaryMenuPage::OnCodeLookupClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushModalAsync(std::make_shared<CodeLookupPage>(), true));
}

// Failures of the records request other than a non-success status (no network, an unreadable body) end the
// handler and go to the unhandled-error reporter's alert; the menu stays usable.
Platform::FireAndForget SecondaryMenuPage::OnShowRecordsClicked(BindableObject&, const EventArgs&) {
    auto reachability = SecondaryApiClient::IsServerReachableAsync();
    if (!co_await reachability) {
        auto alert = DisplayAlert(Texts::UnreachableTitle, Texts::RecordListUnreachableMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    auto request = RecordService::GetRecordsAsync(SelectionState::Number);
    auto records = co_await request;
    if (!records || records->empty()) {
        auto alert = DisplayAlert(Texts::NoRecordsTitle, Texts::NoRecordsMessage, Texts::OkText);
        co_await alert;
        co_return;
    }

    ActionSheetConfig config;
    config.Title = std::string(Texts::SheetTitlePrefix) + NumberPicker->SelectedItem().value_or("");
    config.Message = Texts::SheetMessage;
    // The sheet keeps no menu alive: a pick after the menu has gone opens nothing.
    const std::weak_ptr<SecondaryMenuPage> weakMenu = SharedThis<SecondaryMenuPage>();
    for (auto& record : *records) {
        std::string text =
            record.FirstText.value_or("") + Texts::RecordOptionSeparator + record.SecondText.value_or("");
        config.Options.push_back({std::move(text), [weakMenu, record] {
                                      auto menu = weakMenu.lock();
                                      if (!menu || !ScreenSupport::IsStillShown(*menu))
                                          return;
                                      auto detail = std::make_shared<RecordDetailPage>();
                                      detail->Record = record;
                                      Forget(menu->Navigation().PushAsync(detail));
                                  }});
    }
    config.Cancel = ActionSheetOption{Texts::ActionSheetCancelText, {}};
    // The handle is not needed: the sheet's options do the rest.
    (void)DialogService::Instance().ActionSheet(std::move(config));
}

void SecondaryMenuPage::OnScanClicked(BindableObject&, const EventArgs&) {
    auto overlay = std::make_shared<Platform::Scanner::ScannerDefaultOverlay>();
    overlay->SetTopText(Texts::ScannerTopText);
    overlay->SetBottomText(Texts::ScannerBottomText);
    overlay->SetShowFlashButton(true);
    Platform::Scanner::ScanningOptions options;
    options.PossibleFormats = {Platform::Scanner::BarcodeFormat::Code128};
    options.TryHarder = true;
    auto scanner = scan_.Begin(std::move(options), overlay);
    if (!scanner)
        return; // a scanner page is still open
    ScannerOverlay = overlay;
    scan_.Keep(SubscribeWeak(overlay->FlashButtonClicked, *this, &SecondaryMenuPage::OnTorchClicked));
    scan_.Keep(SubscribeWeak(scanner->ScanResultReceived, *this, &SecondaryMenuPage::OnScanResult));
    scan_.Keep(SubscribeWeak(scanner->Disappearing, *this, &SecondaryMenuPage::OnScannerDisappearing));
    Forget(Navigation().PushModalAsync(scanner));
}

void SecondaryMenuPage::OnTorchClicked(BindableObject&, const EventArgs&) { scan_.ToggleTorch(true); }

void SecondaryMenuPage::OnScanResult(BindableObject& sender, const Platform::Scanner::ScanResult& result) {
    if (!scan_.TakeFirst(sender))
        return;
    Device::BeginInvokeOnMainThread(
        [menu = SharedThis<SecondaryMenuPage>(), text = result.Text] { menu->HandleScannedCodeAsync(text); });
}

void SecondaryMenuPage::OnScannerDisappearing(BindableObject&, const EventArgs&) { scan_.Reset(); }

Platform::FireAndForget SecondaryMenuPage::HandleScannedCodeAsync(std::string text) {
    auto closing = Navigation().PopModalAsync();
    co_await closing;
    TakePhotoForCode(CleanInput(ScreenSupport::Trimmed(text)));
}

Platform::FireAndForget SecondaryMenuPage::TakePhotoForCode(std::string code) {
    const auto menu = SharedThis<SecondaryMenuPage>();
    MediaPicker = DependencyService::Get<Platform::Media::IMediaPicker>();
    const auto picker = MediaPicker;
    auto finding = Platform::Storage::FileSystem::Current().LocalStorage()->GetFolderAsync(Texts::StorageFolderName);
    auto folder = co_await finding;

    Platform::Media::MediaPickerOptions options;
    options.DefaultCamera = Platform::Media::CameraDevice::Rear;
    options.SaveMediaOnCapture = true;
    options.MaxPixelDimension = 2500;
    options.PercentQuality = 95;
    auto taking = picker->TakePhotoAsync(options);
    PhotoFlow::Upload upload{
        .Overlay = BusyOverlay,
        .Folder = folder,
        .FileName = PhotoFlow::PhotoName(CleanInput(code), Texts::PhotoNameSeparator),
        // The code goes as the part's header value as it is: a code with control characters is refused there,
        // and the upload counts as failed.
        .Send = [code](std::string path) {
            return SecondaryApiClient::UploadFileAsync(std::move(path), Texts::PhotoUploadFirstUrlPart,
                                                       Texts::ScanUploadSecondUrlPart, code);
        },
        .Result = PhotoFlow::Upload::ResultAlert{
            .Title = Texts::PhotoText, .Success = Texts::PhotoSuccessMessage, .Failure = Texts::PhotoFailureMessage}};
    auto continuation = taking.ContinueWith(
        [menu, upload = std::move(upload)](Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> ended) {
            return OnPhotoTaken(menu, std::move(ended), upload);
        });
    co_await continuation;
}

Platform::Task<> SecondaryMenuPage::OnPhotoTaken(std::shared_ptr<SecondaryMenuPage> menu,
                                                 Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> photoTask,
                                                 PhotoFlow::Upload upload) {
    const auto handing = PhotoFlow::ContinueAfterCaptureAsync(std::move(photoTask), std::move(upload));
    (void)co_await handing;
    // The menu goes with the step, so that it ends on the UI thread if this was its last reference.
    Device::BeginInvokeOnMainThread([menu = std::move(menu)] { menu->MediaPicker.reset(); });
}

std::string SecondaryMenuPage::CleanInput(std::string_view text) {
    std::string cleaned(text);
    for (std::string_view removed :
         {std::string_view(Texts::ScannerSymbologyPrefix), std::string_view(Texts::ScannerGroupSeparator),
          std::string_view(Texts::ItemPhotoNameSeparator)})
        cleaned = RemoveAll(std::move(cleaned), removed);
    return ScreenSupport::Trimmed(cleaned);
}
