#include "screens/SecondaryMenuPage.h"

#include "app/ImageScaler.h"
#include "app/RuntimeMarkup.h"
#include "app/SelectionState.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "screens/CodeLookupPage.h"
#include "screens/RecordDetailPage.h"
#include "screens/ScreenSupport.h"
#include "services/ApiConstants.h"
#include "services/RecordService.h"
#include "services/SecondaryApiClient.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/DateTime.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/PropertiesStore.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/Preferences.h"

#include <utility>

using namespace Platform::Forms;
using Platform::Forget;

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

SecondaryMenuPage::SecondaryMenuPage() {
    const auto handlers = Handlers();
    BuildTree(*this, handlers, &SecondaryMenuPage::BuildElementTree);
    pageGrid_ = FindNamedElement<Grid>(*this, Texts::SecondaryMenuPageGridName);
    UserLabel = FindNamedElement<Label>(*this, Texts::SecondaryMenuUserLabelName);
    NumberPicker = FindNamedElement<Picker>(*this, Texts::NumberPickerName);
    BusyOverlay = FindNamedElement<BusyOverlayView>(*this, Texts::SecondaryMenuBusyOverlayName);
    // Once, not on every appearing: the handler only copies the picker's position, so more subscriptions
    // would change nothing.
    handlers.Connect(*NumberPicker, "SelectedIndexChanged", "OnNumberChanged");
}

MarkupHandlers SecondaryMenuPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnBackClicked", *this, &SecondaryMenuPage::OnBackClicked)
        .Add("OnLogoutClicked", *this, &SecondaryMenuPage::OnLogoutClicked)
        .Add("OnShowRecordsClicked", *this, &SecondaryMenuPage::OnShowRecordsClicked)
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

    grid->Add(Named(ViewSupport::MakeLabel(Texts::LabelStyleAccent, Texts::GreetingPlaceholder),
                    Texts::SecondaryMenuUserLabelName),
              0, 1);

    auto caption = std::make_shared<Label>();
    caption->SetText(Texts::PickerCaption);
    caption->SetMargin(Thickness(20, 0, 0, 0));
    grid->Add(caption, 0, 2);

    auto picker = Named(std::make_shared<Picker>(), Texts::NumberPickerName);
    picker->SetMargin(Thickness(20, 0, 20, 0));
    picker->Items().Add(Texts::FirstListChoice);
    picker->Items().Add(Texts::SecondListChoice);
    grid->Add(picker, 0, 3);

    auto button = [&](const char* text, const char* style, int row, const char* handler) {
        auto added = std::make_shared<Button>();
        added->SetText(text);
        added->SetStyle(Theme::StyleOf(style));
        handlers.Connect(*added, "Clicked", handler);
        grid->Add(added, 0, row);
    };
    button(Texts::FirstFeatureCaption, Texts::ButtonStyleLight, 5, "OnCodeLookupClicked");
    button(Texts::SecondFeatureCaption, Texts::ButtonStyleLight, 6, "OnShowRecordsClicked");
    button(Texts::LogoutCaption, Texts::ButtonStyleGrey, 8, "OnLogoutClicked");
    button(Texts::BackText, Texts::ButtonStyleGrey, 9, "OnBackClicked");

    SetContent(BusyOverlayView::Embed(grid, std::make_shared<BusyOverlayView>(), Texts::SecondaryMenuBusyOverlayName));
}

void SecondaryMenuPage::OnAppearing() {
    // Without a stored user text the placeholder stays.
    std::string user;
    if (auto* application = Application::Current())
        if (auto value = application->Properties().TryGetValue(Texts::LoginUserKey))
            user = ToText(*value);
    UserLabel->SetText(user.empty() ? std::string(Texts::GreetingPlaceholder) : Texts::GreetingPrefix + user);

    NumberPicker->SetSelectedIndex(0);
    SelectionState::Number = NumberPicker->SelectedIndex() + 1;
}

void SecondaryMenuPage::OnNumberChanged(BindableObject&, const EventArgs&) {
    SelectionState::Number = NumberPicker->SelectedIndex() + 1;
}

void SecondaryMenuPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopAsync()); }

Platform::FireAndForget SecondaryMenuPage::OnLogoutClicked(BindableObject&, const EventArgs&) {
    auto question = DisplayAlert(Texts::LogoutTitle, Texts::LogoutMessage, Texts::YesText, Texts::NoText);
    if (!co_await question)
        co_return;
    auto* application = Application::Current();
    application->Properties().clear();
    Platform::Storage::Preferences::Clear();
    auto saving = application->SavePropertiesAsync();
    co_await saving;
    auto popping = Navigation().PopAsync();
    co_await popping;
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
                                      if (!menu)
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
    if (ScannerPage)
        return;
    ScanHandled.store(false);

    auto overlay = std::make_shared<Platform::Scanner::ScannerDefaultOverlay>();
    overlay->SetTopText(Texts::ScannerTopText);
    overlay->SetBottomText(Texts::ScannerBottomText);
    overlay->SetShowFlashButton(true);
    ScannerOverlay = overlay;
    // The scanner and its overlay keep no menu alive, and the results arrive on the camera's thread.
    const std::weak_ptr<SecondaryMenuPage> menu = SharedThis<SecondaryMenuPage>();
    overlay->FlashButtonClicked.Subscribe([menu](BindableObject& sender, const EventArgs& args) {
        if (auto alive = menu.lock())
            alive->OnTorchClicked(sender, args);
    });

    Platform::Scanner::ScanningOptions options;
    options.PossibleFormats = {Platform::Scanner::BarcodeFormat::Code128};
    options.TryHarder = true;
    auto scanner = std::make_shared<Platform::Scanner::LandscapeScannerPage>(std::move(options), overlay);
    ScannerPage = scanner;
    scanner->SetIsScanning(true);
    scanner->ScanResultReceived.Subscribe(
        [menu](BindableObject& sender, const Platform::Scanner::ScanResult& result) {
            if (auto alive = menu.lock())
                alive->OnScanResult(sender, result);
        });
    scanner->Disappearing.Subscribe([menu](BindableObject& sender, const EventArgs& args) {
        if (auto alive = menu.lock())
            alive->OnScannerDisappearing(sender, args);
    });
    Forget(Navigation().PushModalAsync(scanner));
}

void SecondaryMenuPage::OnTorchClicked(BindableObject&, const EventArgs&) {
    if (!ScannerPage)
        return;
    // The switch to the other state, then the toggle that the light follows (see LandscapeScannerPage).
    ScannerPage->SetIsTorchOn(!ScannerPage->IsTorchOn());
    ScannerPage->ToggleTorch();
}

void SecondaryMenuPage::OnScanResult(BindableObject& sender, const Platform::Scanner::ScanResult& result) {
    if (ScanHandled.exchange(true))
        return;
    // The sender is the scanner page; the field belongs to the UI thread.
    if (auto* scanner = dynamic_cast<Platform::Scanner::LandscapeScannerPage*>(&sender))
        scanner->SetIsAnalyzing(false);
    Platform::Forms::Device::BeginInvokeOnMainThread(
        [menu = SharedThis<SecondaryMenuPage>(), text = result.Text] { menu->HandleScannedCodeAsync(text); });
}

void SecondaryMenuPage::OnScannerDisappearing(BindableObject&, const EventArgs&) { ScannerPage.reset(); }

Platform::FireAndForget SecondaryMenuPage::HandleScannedCodeAsync(std::string text) {
    auto closing = Navigation().PopModalAsync();
    co_await closing;
    TakePhotoForCode(CleanInput(ScreenSupport::Trimmed(text)));
}

Platform::FireAndForget SecondaryMenuPage::TakePhotoForCode(std::string code) {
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
    auto continuation = taking.ContinueWith(
        [menu = SharedThis<SecondaryMenuPage>(), folder, code](Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> ended) {
            return menu->OnPhotoTaken(std::move(ended), folder, code);
        });
    co_await continuation;
}

Platform::Task<> SecondaryMenuPage::OnPhotoTaken(Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> photoTask,
                                                 std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                 std::string code) {
    // A failed or cancelled capture (the user closed the camera) shows nothing.
    if (photoTask.IsFaulted() || photoTask.IsCanceled() || !photoTask.Result()) {
        PostMediaPickerDone();
        co_return;
    }
    PostOverlayVisible(true);
    const auto photo = photoTask.Result();

    // The data may arrive after the file: look again until it is there, for a while; a photo that never gets
    // its data counts as a failed capture.
    const auto deadline = std::chrono::steady_clock::now() + PhotoDataPatience;
    auto stream = photo->GetStream();
    while (stream->Length() == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            PostOverlayVisible(false);
            PostMediaPickerDone();
            co_return;
        }
        auto pause = Platform::Task<>::Delay(PhotoDataLookMs);
        co_await pause;
        stream = photo->GetStream();
    }
    auto bytes = StreamHelper::ReadAllBytes(*stream);

    Forget(Platform::Task<>::Run([menu = SharedThis<SecondaryMenuPage>(), folder, code, bytes = std::move(bytes)]() mutable {
        return menu->SavePhotoAndUploadAsync(folder, code, std::move(bytes));
    }));
    PostMediaPickerDone();
}

Platform::Task<> SecondaryMenuPage::SavePhotoAndUploadAsync(std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                            std::string code, std::vector<std::uint8_t> bytes) {
    // A failure while the file is written, scaled or uploaded shows nothing; the overlay goes in every case.
    try {
        const std::string name = ScreenSupport::FileNamePiece(CleanInput(code)) + Texts::PhotoNameSeparator +
                                 Platform::DateTime::Now().ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix;
        auto creating = folder->CreateFileAsync(name, Platform::Storage::CreationCollisionOption::ReplaceExisting);
        auto file = co_await creating;
        auto opening = file->OpenAsync(Platform::Storage::FileAccess::ReadAndWrite);
        auto stream = co_await opening;
        stream->SetPosition(0);
        stream->Write(bytes);
        stream->Close();
        std::vector<std::uint8_t>().swap(bytes);

        const std::string fullPath = folder->Path() + std::string(ApiConstants::PathSeparator) + name;
        (void)DependencyService::Get<IImageScaler>()->ScaleAndRotate(fullPath);
        // The code goes as the part's header value as it is: a code with control characters is refused there,
        // and the upload counts as failed.
        auto upload = SecondaryApiClient::UploadFileAsync(fullPath, Texts::PhotoUploadFirstUrlPart,
                                                          Texts::ScanUploadSecondUrlPart, code);
        const bool uploaded = co_await upload;
        Platform::Forms::Device::BeginInvokeOnMainThread([uploaded] {
            auto* application = Application::Current();
            if (!application || !application->MainPage())
                return;
            Forget(application->MainPage()->DisplayAlert(
                Texts::PhotoText, uploaded ? Texts::PhotoSuccessMessage : Texts::PhotoFailureMessage, Texts::OkText));
        });
    } catch (...) {
    }
    PostOverlayVisible(false);
}

void SecondaryMenuPage::PostOverlayVisible(bool visible) {
    Platform::Forms::Device::BeginInvokeOnMainThread(
        [menu = SharedThis<SecondaryMenuPage>(), visible] { menu->BusyOverlay->SetIsVisible(visible); });
}

void SecondaryMenuPage::PostMediaPickerDone() {
    Platform::Forms::Device::BeginInvokeOnMainThread(
        [menu = SharedThis<SecondaryMenuPage>()] { menu->MediaPicker.reset(); });
}

std::string SecondaryMenuPage::CleanInput(std::string_view text) {
    std::string cleaned(text);
    for (std::string_view removed :
         {std::string_view(Texts::ScannerSymbologyPrefix), std::string_view(Texts::ScannerGroupSeparator),
          std::string_view(Texts::ItemPhotoNameSeparator)})
        cleaned = RemoveAll(std::move(cleaned), removed);
    return ScreenSupport::Trimmed(cleaned);
}
