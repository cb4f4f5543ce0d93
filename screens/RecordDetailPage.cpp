#include "screens/RecordDetailPage.h"

#include "app/RuntimeMarkup.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/PhotoFlow.h"
#include "flows/ScreenSupport.h"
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

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::RecordPhotoCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnTakePhotoClicked",
               .Row = 3, .Name = Texts::RecordPhotoButtonName});

    auto preview = Named(std::make_shared<Image>(), Texts::RecordPhotoPreviewName);
    preview->SetMargin(Thickness(20));
    grid->Add(preview, 0, 4);

    AddButton(*grid, handlers,
              {.Text = Texts::RecordSendCaption, .Style = Texts::ButtonStyleLight, .Handler = "OnSendClicked",
               .Row = 5, .Name = Texts::RecordSendButtonName})
        ->SetIsVisible(false);
    // The back button answers the press, as the code lookup screen's buttons do.
    AddButton(*grid, handlers,
              {.Text = Texts::BackText, .Style = Texts::ButtonStyleLight, .Handler = "OnBackClicked", .Row = 6,
               .Event = "Pressed", .Name = Texts::RecordBackButtonName});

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
    const auto page = SharedThis<RecordDetailPage>();
    const auto ready = PhotoFlow::CameraReadyAsync(
        {.On = page, .Message = Texts::CameraUnavailableMessage, .Button = Texts::OkText});
    if (!co_await ready)
        co_return;

    Platform::Media::MediaCaptureOptions options;
    options.Directory = Texts::SecondaryAreaId;
    options.Name = PhotoFlow::PhotoName(std::to_string(Record->Id), Texts::PhotoNameSeparator);
    auto capture = Platform::Media::MediaCapture::Current().TakePhotoAsync(std::move(options));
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
    // Each answer below may come after the user has left the page (the send shows no progress and the back
    // button works meanwhile): it then acts on nothing, as there is nothing left to tell or ask about.
    auto reachability = SecondaryApiClient::IsServerReachableAsync();
    if (!co_await reachability) {
        if (!ScreenSupport::IsStillShown(*this))
            co_return;
        auto alert = DisplayAlert(Texts::UnreachableTitle, Texts::SendUnreachableMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    auto stream = photo->GetStream();
    auto bytes = StreamHelper::ReadAllBytes(*stream);
    auto upload = RecordService::UploadPhotoAsync(record->Id, std::move(bytes));
    const bool sent = co_await upload;
    if (!ScreenSupport::IsStillShown(*this))
        co_return;
    if (!sent) {
        auto alert = DisplayAlert(Texts::SendFailedTitle, Texts::SendFailedMessage, Texts::OkText);
        co_await alert;
        co_return;
    }
    auto question = ScreenSupport::ConfirmOnMainPageAsync(Texts::PhotoSuccessMessage, Texts::AnotherPhotoQuestion,
                                                          Texts::YesText, Texts::NoText);
    const bool another = co_await question;
    if (!ScreenSupport::IsStillShown(*this))
        co_return;
    if (another) {
        TakePhoto();
        co_return;
    }
    auto popping = ScreenSupport::PopIfStillShown(*this);
    co_await popping;
}
