#include "screens/PrimaryMenuPage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "flows/PhotoFlow.h"
#include "flows/ScreenSupport.h"
#include "screens/ItemListPage.h"
#include "screens/OverviewPage.h"
#include "services/PrimaryApiClient.h"
#include "views/PageHeaderView.h"

#include "platform/core/Guid.h"
#include "platform/forms/Grid.h"
#include "platform/forms/NavigationPage.h"
#include "platform/media/MediaCapture.h"
#include "platform/storage/FileSystem.h"

#include <filesystem>

using namespace Platform::Forms;
using Platform::Forget;

PrimaryMenuPage::PrimaryMenuPage()
    : MenuPageBase({.UserLabel = Texts::PrimaryMenuUserLabelName, .BusyOverlay = Texts::PrimaryMenuBusyOverlayName}) {
    BuildTree(*this, Handlers(), &PrimaryMenuPage::BuildElementTree);
    FindMenuElements();
}

MarkupHandlers PrimaryMenuPage::Handlers() {
    auto handlers = MenuPageBase::Handlers();
    handlers.Add("OnItemsClicked", *this, &PrimaryMenuPage::OnItemsClicked)
        .Add("OnOverviewClicked", *this, &PrimaryMenuPage::OnOverviewClicked)
        .Add("OnTakePhotoClicked", *this, &PrimaryMenuPage::OnTakePhotoClicked);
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
    grid->Add(MakeGreetingLabel(), 0, 1);

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::ItemsButtonText, .Style = Texts::ButtonStyleLight, .Handler = "OnItemsClicked", .Row = 2});
    AddButton(*grid, handlers,
              {.Text = Texts::OverviewButtonText, .Style = Texts::ButtonStyleLight, .Handler = "OnOverviewClicked", .Row = 3});
    AddButton(*grid, handlers,
              {.Text = Texts::TakePhotoButtonText, .Style = Texts::ButtonStyleLight, .Handler = "OnTakePhotoClicked", .Row = 4});
    AddLogoutAndBack(*grid, handlers, 6);

    SetContentUnderOverlay(grid);
}

void PrimaryMenuPage::OnItemsClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushAsync(std::make_shared<ItemListPage>()));
}

void PrimaryMenuPage::OnOverviewClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushAsync(std::make_shared<OverviewPage>()));
}

// Failures before the photo is in the storage folder (a refused camera, a failed copy) go to the unhandled-error
// reporter's alert; from there on the photo flow's policy holds.
Platform::FireAndForget PrimaryMenuPage::OnTakePhotoClicked(BindableObject&, const EventArgs&) {
    const auto page = SharedThis<PrimaryMenuPage>();
    // A device that cannot take a photo says so in an alert of this page's own, on the main page.
    const auto ready = PhotoFlow::CameraReadyAsync(
        {.On = nullptr, .Message = Texts::PrimaryMenuCameraMessage, .Button = Texts::PrimaryMenuCameraButtonText});
    if (!co_await ready)
        co_return;

    // Five characters of a new random identifier come first: two photos of one second differ.
    const std::string name = PhotoFlow::PhotoName(
        Platform::Guid::NewGuid().ToString(Texts::RandomPrefixFormat).substr(0, 5), Texts::PhotoNameSeparator);
    const auto finding = Platform::Storage::FileSystem::Current().LocalStorage()->GetFolderAsync(Texts::StorageFolderName);
    const auto folder = co_await finding;
    Platform::Media::MediaCaptureOptions options;
    options.Name = name;
    options.MaxWidthHeight = 1250;
    options.SetCompressionQuality(80);
    options.DefaultCamera = Platform::Media::CameraDevice::Rear;
    const auto capture = Platform::Media::MediaCapture::Current().TakePhotoAsync(options);
    const auto photo = co_await capture;
    if (!photo)
        co_return;

    // The photo goes into the app's storage folder; the camera keeps its own file.
    auto destination = (std::filesystem::path(folder->Path()) / name).string();
    std::filesystem::copy_file(photo->Path(), destination, std::filesystem::copy_options::overwrite_existing);

    // Scaled and sent on this thread, as the rest of the menu's flow.
    const auto sending = PhotoFlow::ScaleAndSendAsync(
        std::move(destination),
        {.Overlay = page->BusyOverlay,
         .Folder = folder,
         .FileName = name,
         .Send = [](std::string path) {
             return PrimaryApiClient::UploadFileAsync(std::move(path), Texts::PhotoUploadFirstUrlPart,
                                                      Texts::PrimaryMenuUploadSecondUrlPart, "");
         },
         .Result = PhotoFlow::Upload::ResultAlert{.Title = Texts::PhotoText,
                                                  .Success = Texts::PhotoSuccessMessage,
                                                  .Failure = Texts::PhotoFailureMessage}});
    co_await sending;
}
