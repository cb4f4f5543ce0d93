#include "screens/RecordDetailPage.h"

#include "app/RuntimeMarkup.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "screens/ScreenSupport.h"
#include "services/RecordService.h"
#include "services/SecondaryApiClient.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/DateTime.h"
#include "platform/forms/Application.h"
#include "platform/forms/NavigationPage.h"
#include "platform/media/MediaCapture.h"

#include <string>

using namespace Platform::Forms;

RecordDetailPage::RecordDetailPage() {
    BuildTree(*this, Handlers(), &RecordDetailPage::BuildElementTree);
    pageGrid_ = FindNamedElement<Grid>(*this, Texts::RecordDetailPageGridName);
    HeadingLabel = FindNamedElement<Label>(*this, Texts::RecordHeadingLabelName);
    TextLabel = FindNamedElement<Label>(*this, Texts::RecordTextLabelName);
    PhotoButton = FindNamedElement<Button>(*this, Texts::RecordPhotoButtonName);
    PhotoPreview = FindNamedElement<Image>(*this, Texts::RecordPhotoPreviewName);
    SendButton = FindNamedElement<Button>(*this, Texts::RecordSendButtonName);
    BackButton = FindNamedElement<Button>(*this, Texts::RecordBackButtonName);
    BusyOverlay = FindNamedElement<BusyOverlayView>(*this, Texts::RecordBusyOverlayName);
}

MarkupHandlers RecordDetailPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnTakePhotoClicked", *this, &RecordDetailPage::OnTakePhotoClicked)
        .Add("OnSendClicked", *this, &RecordDetailPage::OnSendClicked)
        .Add("OnBackClicked", *this, &RecordDetailPage::OnBackClicked);
    return handlers;
}

void RecordDetailPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::FieldRowHeight, Texts::ButtonRowHeight,
                                               Texts::ButtonRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight,
                                               Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth}),
                      Texts::RecordDetailPageGridName);

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::SecondaryAreaTitle);
    header->SetBarColor(Theme::Colour(Texts::SecondaryBarColour));
    grid->Add(header, 0, 0);

    auto heading = Named(ViewSupport::MakeLabel(Texts::LabelStyleAccent), Texts::RecordHeadingLabelName);
    heading->SetHorizontalTextAlignment(Theme::Centred());
    heading->SetMargin(Thickness(0, 10, 0, 0));
    grid->Add(heading, 0, 1);

    auto text = Named(std::make_shared<Label>(), Texts::RecordTextLabelName);
    text->SetHorizontalTextAlignment(Theme::Centred());
    text->SetMargin(Thickness(0, 10, 0, 0));
    grid->Add(text, 0, 2);

    auto button = [&](const char* name, const char* caption, int row) {
        auto added = Named(std::make_shared<Button>(), name);
        added->SetText(caption);
        added->SetStyle(Theme::StyleOf(Texts::ButtonStyleLight));
        grid->Add(added, 0, row);
        return added;
    };
    handlers.Connect(*button(Texts::RecordPhotoButtonName, Texts::RecordPhotoCaption, 3), "Clicked",
                     "OnTakePhotoClicked");

    auto preview = Named(std::make_shared<Image>(), Texts::RecordPhotoPreviewName);
    preview->SetMargin(Thickness(20));
    grid->Add(preview, 0, 4);

    auto send = button(Texts::RecordSendButtonName, Texts::RecordSendCaption, 5);
    send->SetIsVisible(false);
    handlers.Connect(*send, "Clicked", "OnSendClicked");

    // The back button answers the press, as the code lookup screen's buttons do.
    handlers.Connect(*button(Texts::RecordBackButtonName, Texts::BackText, 6), "Pressed", "OnBackClicked");

    SetContent(BusyOverlayView::Embed(grid, std::make_shared<BusyOverlayView>(), Texts::RecordBusyOverlayName));
}

void RecordDetailPage::OnAppearing() {
    // Without a record the labels stay empty and the send button hidden (it shows only with a photo, which
    // needs a record).
    HeadingLabel->SetText(Record ? Record->SecondText.value_or("") : std::string());
    TextLabel->SetText(Record ? Record->FirstText.value_or("") : std::string());
}

void RecordDetailPage::OnTakePhotoClicked(BindableObject&, const EventArgs&) { TakePhoto(); }

void RecordDetailPage::OnSendClicked(BindableObject&, const EventArgs&) {
    if (Photo && Record)
        SendPhoto();
}

Platform::FireAndForget RecordDetailPage::OnBackClicked(BindableObject&, const EventArgs&) {
    auto popping = Navigation().PopAsync(true);
    co_await popping;
}

// Failures of the media component (a refused camera permission, a broken file) go to the unhandled-error
// reporter's alert; the page stays as it was.
Platform::FireAndForget RecordDetailPage::TakePhoto() {
    // A photo belongs to a record: without one there is no name to give it.
    if (!Record)
        co_return;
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
    options.Name = std::to_string(Record->Id) + Texts::PhotoNameSeparator +
                   Platform::DateTime::Now().ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix;
    auto capture = media.TakePhotoAsync(std::move(options));
    auto photo = co_await capture;
    if (!photo)
        co_return;

    PhotoPreview->SetSource(ImageSource::FromFile(photo->Path()));
    Photo = std::move(photo);
    PhotoButton->SetText(Texts::RetakeCaption);
    SendButton->SetIsVisible(true);
}

// Upload failures other than a false answer (no network during the upload) go to the unhandled-error
// reporter's alert; the photo stays and can be sent again.
Platform::FireAndForget RecordDetailPage::SendPhoto() {
    // What this send is about, as it was at the tap: a photo taken meanwhile waits for the next send.
    const auto record = Record;
    const auto photo = Photo;
    if (!record || !photo)
        co_return;
    auto reachability = SecondaryApiClient::IsServerReachableAsync();
    if (!co_await reachability) {
        auto alert = DisplayAlert(Texts::UnreachableTitle, Texts::SendUnreachableMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    auto stream = photo->GetStream();
    auto bytes = StreamHelper::ReadAllBytes(*stream);
    auto upload = RecordService::UploadPhotoAsync(record->Id, std::move(bytes));
    if (!co_await upload) {
        auto alert = DisplayAlert(Texts::SendFailedTitle, Texts::SendFailedMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    auto question = Application::Current()->MainPage()->DisplayAlert(
        Texts::PhotoSuccessMessage, Texts::AnotherPhotoQuestion, Texts::YesText, Texts::NoText);
    if (co_await question) {
        TakePhoto();
        co_return;
    }
    auto popping = Navigation().PopAsync(true);
    co_await popping;
}
