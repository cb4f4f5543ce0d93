#include "screens/ItemDetailPage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "platform/core/Log.h"
#include "platform/core/Text.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFolder.h"
#include "flows/PhotoFlow.h"
#include "flows/ScreenSupport.h"
#include "services/ItemService.h"
#include "services/PrimaryApiClient.h"
#include "views/BusyOverlayView.h"
#include "views/DetailCardView.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include <algorithm>

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;
using KVAR::ApiModels::KvarRecord04;
using Platform::Forget;
using Platform::Task;
using Platform::Media::MediaFile;

namespace {

// The card colour: the second for an entry whose status is the match text in any letter case.
Color CardColourFor(const std::optional<std::string>& status) {
    const bool matches = status && Platform::Text::AsciiLower(*status) == Texts::CardStatusMatchText;
    return Color::FromHex(matches ? Texts::CardColourSecondHex : Texts::CardColourFirstHex);
}

// The names the action sheet offers: each name once, where it first occurs. An entry without a name cannot be
// chosen, so it is not offered.
std::vector<std::string> EntryChoices(const ItemRecord& item) {
    std::vector<std::string> choices;
    for (const auto& entry : item.Entries.value_or(std::vector<KvarRecord04>{})) {
        if (!entry.Name || entry.Name->empty() || std::ranges::find(choices, *entry.Name) != choices.end())
            continue;
        choices.push_back(*entry.Name);
    }
    return choices;
}

const KvarRecord04* FirstEntryNamed(const ItemRecord& item, const std::string& name) {
    if (!item.Entries)
        return nullptr;
    const auto found = std::ranges::find(*item.Entries, std::optional<std::string>(name), &KvarRecord04::Name);
    return found == item.Entries->end() ? nullptr : &*found;
}

// The second URL part: the reference without any filter text, trimmed.
std::string SecondUrlPart(std::string text) {
    const std::string_view filter = Texts::ReferenceFilterText;
    for (auto at = text.find(filter); at != std::string::npos; at = text.find(filter, at))
        text.erase(at, filter.size());
    return ScreenSupport::Trimmed(text);
}

} // namespace

ItemDetailPage::ItemDetailPage() {
    BuildTree(*this, Handlers(), &ItemDetailPage::BuildElementTree);
    PageGrid = FindNamedElement<Grid>(*this, Texts::ItemDetailPageGridName);
    Header = FindNamedElement<PageHeaderView>(*this, Texts::ItemDetailHeaderName);
    CardsLayout = FindNamedElement<StackLayout>(*this, Texts::CardsLayoutName);
    BusyOverlay = FindNamedElement<BusyOverlayView>(*this, Texts::ItemDetailBusyOverlayName);
}

MarkupHandlers ItemDetailPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnBackClicked", *this, &ItemDetailPage::OnBackClicked)
        .Add("OnTakePhotoClicked", *this, &ItemDetailPage::OnTakePhotoClicked)
        .Add("OnSendClicked", *this, &ItemDetailPage::OnSendClicked);
    return handlers;
}

void ItemDetailPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth, Texts::MainColumnWidth, Texts::MainColumnWidth}),
                      Texts::ItemDetailPageGridName);

    auto header = Named(std::make_shared<PageHeaderView>(), Texts::ItemDetailHeaderName);
    header->SetTitle(Texts::ItemDetailTitle);
    grid->Add(header, 0, 0, 3);

    auto scroll = std::make_shared<ScrollView>();
    scroll->SetMargin(Thickness(0, 5, 0, 15));
    scroll->SetContent(Named(std::make_shared<StackLayout>(), Texts::CardsLayoutName));
    grid->Add(scroll, 0, 1, 3);

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = 2, .Column = 0});
    AddButton(*grid, handlers,
              {.Text = Texts::PhotoText, .Style = Texts::ButtonStyleLight, .Handler = "OnTakePhotoClicked", .Row = 2, .Column = 1});
    AddButton(*grid, handlers,
              {.Text = Texts::SendText, .Style = Texts::ButtonStyleGrey, .Handler = "OnSendClicked", .Row = 2, .Column = 2});

    SetContent(BusyOverlayView::Embed(grid, std::make_shared<BusyOverlayView>(), Texts::ItemDetailBusyOverlayName));
}

void ItemDetailPage::OnAppearing() {
    if (!Item())
        return;
    CardsLayout->Children().Clear();
    Forget(Task<>::Run([page = SharedThis<ItemDetailPage>()] { return page->ReloadItemAsync(); }));
}

Task<> ItemDetailPage::ReloadItemAsync() {
    const auto page = SharedThis<ItemDetailPage>();
    try {
        const auto current = Item();
        if (!current)
            co_return;
        const auto fetching = ItemService::GetItemAsync(current->Id);
        auto fetched = co_await fetching;
        std::shared_ptr<ItemRecord> item = fetched ? std::make_shared<ItemRecord>(std::move(*fetched)) : nullptr;
        SetItem(item);
        if (!item)
            co_return;
        Device::BeginInvokeOnMainThread([page, title = Texts::ItemDetailTitlePrefix + std::to_string(item->Id)] {
            page->Header->SetTitle(title);
        });
        if (!item->Entries)
            co_return;
        for (auto& entry : *item->Entries) {
            // The card shares the entry with the item, so that what its action writes stays with the item.
            auto card = std::make_shared<DetailCardView>();
            card->SetParentRecord(item);
            card->SetItem(std::shared_ptr<KvarRecord04>(item, &entry));
            card->SetCardColor(CardColourFor(entry.Status));
            Device::BeginInvokeOnMainThread([page, card] { page->AddCard(card); });
        }
    } catch (const std::exception& error) {
        // The page keeps what it shows: the cards added so far, the last title.
        Platform::Log::WriteLine(error);
    }
}

void ItemDetailPage::AddCard(std::shared_ptr<DetailCardView> card) { CardsLayout->Children().Add(std::move(card)); }

void ItemDetailPage::OnBackClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PopAsync());
}

Platform::FireAndForget ItemDetailPage::OnSendClicked(BindableObject&, const EventArgs&) {
    // After a reload that answered nothing there is no item to send.
    if (!Item())
        co_return;
    const auto confirmation =
        ScreenSupport::ConfirmOnMainPageAsync(Texts::SendText, Texts::SendQuestion, Texts::YesText, Texts::NoText);
    if (!co_await confirmation)
        co_return;
    const auto reachable = PrimaryApiClient::IsServerReachableAsync();
    if (!co_await reachable)
        co_return;
    const auto item = Item();
    if (!item)
        co_return;
    // The answer is not shown: the same message follows whatever the server said.
    const auto action = ItemService::PostActionTwoAsync(item->Id);
    (void)co_await action;
    ScreenSupport::AlertOnMainPage(Texts::SendText, Texts::SendResultMessage, Texts::OkText);
}

Platform::FireAndForget ItemDetailPage::OnTakePhotoClicked(BindableObject&, const EventArgs&) {
    if (PhotoPicker())
        co_return;
    const auto item = Item();
    if (!item)
        co_return;
    const auto sheet = ScreenSupport::ActionSheetOnMainPageAsync(Texts::EntryChoiceTitle, Texts::ActionSheetCancelText,
                                                                 EntryChoices(*item));
    const auto chosen = co_await sheet;
    if (!chosen || chosen->empty() || *chosen == Texts::ActionSheetCancelText)
        co_return;
    const KvarRecord04* entry = FirstEntryNamed(*item, *chosen);
    if (!entry)
        co_return;
    PhotoChoice choice{item->Id, *entry, *chosen};

    // Taken only when no photo is under way: a second sheet answered meanwhile starts no second camera.
    auto picker = Platform::Forms::DependencyService::Get<Platform::Media::IMediaPicker>();
    if (!picker || !photoPicker_.StoreIfEmpty(picker))
        co_return;
    bool continued = false;
    try {
        const auto opening = Platform::Storage::FileSystem::Current().LocalStorage()->GetFolderAsync(
            Texts::StorageFolderName);
        auto folder = co_await opening;
        Platform::Media::MediaPickerOptions options;
        options.SaveMediaOnCapture = true;
        options.DefaultCamera = Platform::Media::CameraDevice::Rear;
        options.MaxPixelDimension = 1800;
        options.PercentQuality = 95;
        auto photo = picker->TakePhotoAsync(options);
        continued = true;
        const auto continuation = photo.ContinueWith(
            [page = SharedThis<ItemDetailPage>(), folder, choice](Task<std::shared_ptr<MediaFile>> finished) {
                return ContinueAfterCapture(page, std::move(finished), folder, choice);
            });
        co_await continuation;
    } catch (...) {
        // The continuation lets go of the picker itself; before it started, nobody else would.
        if (!continued)
            photoPicker_.Store(nullptr);
        throw;
    }
}

Task<> ItemDetailPage::ContinueAfterCapture(std::shared_ptr<ItemDetailPage> page, Task<std::shared_ptr<MediaFile>> photo,
                                            std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                            PhotoChoice choice) {
    PhotoFlow::Upload upload{
        .Overlay = page->BusyOverlay,
        .Folder = std::move(folder),
        // Made of the item's number and the time only, so no text from the server reaches the file's path.
        .FileName = PhotoFlow::PhotoName(std::to_string(choice.ItemId), Texts::ItemPhotoNameSeparator),
        .Send = [entry = choice.Entry, chosenText = choice.ChosenText](std::string path) {
            // An entry without a reference has no place to upload to: the photo counts as not sent.
            const std::string lastPart = SecondUrlPart(entry.Reference.value_or(""));
            if (lastPart.empty())
                return Task<bool>::FromResult(false);
            return PrimaryApiClient::UploadFileAsync(std::move(path), Texts::ItemPhotoUploadUrlPart, lastPart,
                                                     *entry.Reference + Texts::ReferenceNameSeparator + chosenText);
        },
        .Result = PhotoFlow::Upload::ResultAlert{
            .Title = Texts::PhotoText, .Success = Texts::PhotoSuccessMessage, .Failure = Texts::PhotoFailureMessage}};
    const auto handing = PhotoFlow::ContinueAfterCaptureAsync(std::move(photo), std::move(upload));
    (void)co_await handing;
    page->photoPicker_.Store(nullptr);
    Device::BeginInvokeOnMainThread([page = std::move(page)] {}); // so that it ends on the UI thread
}
