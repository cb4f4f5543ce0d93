#include "screens/PrimaryMenuPage.h"

#include "app/ImageScaler.h"
#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "screens/ItemListPage.h"
#include "screens/OverviewPage.h"
#include "screens/ScreenSupport.h"
#include "services/PrimaryApiClient.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/DateTime.h"
#include "platform/core/Guid.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/NavigationPage.h"
#include "platform/media/MediaCapture.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StorageFolder.h"

#include <filesystem>

using namespace Platform::Forms;
using Platform::Forget;

PrimaryMenuPage::PrimaryMenuPage() {
    BuildTree(*this, Handlers(), &PrimaryMenuPage::BuildElementTree);
    UserLabel = FindNamedElement<Label>(*this, Texts::PrimaryMenuUserLabelName);
    BusyOverlay = FindNamedElement<BusyOverlayView>(*this, Texts::PrimaryMenuBusyOverlayName);
}

MarkupHandlers PrimaryMenuPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnItemsClicked", *this, &PrimaryMenuPage::OnItemsClicked)
        .Add("OnOverviewClicked", *this, &PrimaryMenuPage::OnOverviewClicked)
        .Add("OnTakePhotoClicked", *this, &PrimaryMenuPage::OnTakePhotoClicked)
        .Add("OnLogoutClicked", *this, &PrimaryMenuPage::OnLogoutClicked)
        .Add("OnBackClicked", *this, &PrimaryMenuPage::OnBackClicked);
    return handlers;
}

void PrimaryMenuPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight,
                                               Texts::ButtonRowHeight, Texts::ButtonRowHeight, Texts::MainColumnWidth,
                                               Texts::ButtonRowHeight, Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth}),
                      Texts::PrimaryMenuPageGridName);

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::PrimaryMenuTitle);
    grid->Add(header, 0, 0);

    grid->Add(Named(ViewSupport::MakeLabel(Texts::LabelStyleAccent, Texts::GreetingPlaceholder),
                    Texts::PrimaryMenuUserLabelName),
              0, 1);

    auto button = [&](const char* text, const char* style, int row, const char* handler) {
        auto added = ScreenSupport::RowButton(style, text);
        handlers.Connect(*added, "Clicked", handler);
        grid->Add(added, 0, row);
    };
    button(Texts::ItemsButtonText, Texts::ButtonStyleLight, 2, "OnItemsClicked");
    button(Texts::OverviewButtonText, Texts::ButtonStyleLight, 3, "OnOverviewClicked");
    button(Texts::TakePhotoButtonText, Texts::ButtonStyleLight, 4, "OnTakePhotoClicked");
    button(Texts::LogoutCaption, Texts::ButtonStyleGrey, 6, "OnLogoutClicked");
    button(Texts::BackText, Texts::ButtonStyleGrey, 7, "OnBackClicked");

    SetContent(BusyOverlayView::Embed(grid, std::make_shared<BusyOverlayView>(), Texts::PrimaryMenuBusyOverlayName));
}

void PrimaryMenuPage::OnAppearing() {
    // Without a stored user text the placeholder stays.
    std::string user;
    if (auto* application = Application::Current(); application && application->Properties().contains(Texts::LoginUserKey))
        user = ToText(application->Properties().at(Texts::LoginUserKey));
    UserLabel->SetText(user.empty() ? std::string(Texts::GreetingPlaceholder) : Texts::GreetingPrefix + user);
}

void PrimaryMenuPage::OnItemsClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushAsync(std::make_shared<ItemListPage>()));
}

void PrimaryMenuPage::OnOverviewClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushAsync(std::make_shared<OverviewPage>()));
}

void PrimaryMenuPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopAsync()); }

Platform::FireAndForget PrimaryMenuPage::OnLogoutClicked(BindableObject&, const EventArgs&) {
    const auto confirmation = DisplayAlert(Texts::LogoutTitle, Texts::LogoutMessage, Texts::YesText, Texts::NoText);
    if (!co_await confirmation)
        co_return;
    auto* application = Application::Current();
    application->Properties().clear();
    Platform::Storage::Preferences::Clear();
    const auto save = application->SavePropertiesAsync();
    co_await save;
    Forget(Navigation().PopAsync());
}

namespace {

// <5 characters of a new random identifier><separator><local time><suffix>: two photos of one second differ.
std::string NewPhotoName() {
    return Platform::Guid::NewGuid().ToString(Texts::RandomPrefixFormat).substr(0, 5) + Texts::PhotoNameSeparator +
           Platform::DateTime::Now().ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix;
}

} // namespace

Platform::FireAndForget PrimaryMenuPage::OnTakePhotoClicked(BindableObject&, const EventArgs&) {
    auto& media = Platform::Media::MediaCapture::Current();

    // 1-2. A device that cannot take a photo says so in an alert of this page's own.
    const auto initialised = media.Initialize();
    co_await initialised;
    if (!media.IsCameraAvailable() || !media.IsTakePhotoSupported()) {
        const auto alert = Application::Current()->MainPage()->DisplayAlert(
            Texts::CameraUnavailableTitle, Texts::PrimaryMenuCameraMessage, Texts::PrimaryMenuCameraButtonText);
        co_await alert;
        co_return;
    }

    // 3-5. The camera, with the photo's name; nothing when the user closes it without a photo.
    const std::string name = NewPhotoName();
    const auto storage = Platform::Storage::FileSystem::Current().LocalStorage();
    const auto folderTask = storage->GetFolderAsync(Texts::StorageFolderName);
    const auto folder = co_await folderTask;
    Platform::Media::MediaCaptureOptions options;
    options.Name = name;
    options.MaxWidthHeight = 1250;
    options.SetCompressionQuality(80);
    options.DefaultCamera = Platform::Media::CameraDevice::Rear;
    const auto capture = media.TakePhotoAsync(options);
    const auto photo = co_await capture;
    if (!photo)
        co_return;

    // 6. The photo goes into the app's storage folder; the camera keeps its own file.
    auto destination = (std::filesystem::path(folder->Path()) / name).string();
    std::filesystem::copy_file(photo->Path(), destination, std::filesystem::copy_options::overwrite_existing);

    const auto upload = ScaleAndUpload(std::move(destination));
    co_await upload;
}

Platform::Task<> PrimaryMenuPage::ScaleAndUpload(std::string destination) {
    // 7. Any failure here only hides the overlay.
    try {
        BusyOverlay->SetIsVisible(true);
        (void)DependencyService::Get<IImageScaler>()->ScaleAndRotate(destination);
        const auto upload = PrimaryApiClient::UploadFileAsync(destination, Texts::PhotoUploadFirstUrlPart,
                                                              Texts::PrimaryMenuUploadSecondUrlPart, "");
        const bool uploaded = co_await upload;
        Device::BeginInvokeOnMainThread([page = SharedThis<PrimaryMenuPage>(), uploaded] {
            page->BusyOverlay->SetIsVisible(false);
            Forget(Application::Current()->MainPage()->DisplayAlert(
                Texts::PhotoText, uploaded ? Texts::PhotoSuccessMessage : Texts::PhotoFailureMessage, Texts::OkText));
        });
    } catch (...) {
        Device::BeginInvokeOnMainThread([page = SharedThis<PrimaryMenuPage>()] { page->BusyOverlay->SetIsVisible(false); });
    }
}
