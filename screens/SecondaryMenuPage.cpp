#include "screens/SecondaryMenuPage.h"

#include "app/RuntimeMarkup.h"
#include "app/SelectionState.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "screens/RecordDetailPage.h"
#include "services/RecordService.h"
#include "services/SecondaryApiClient.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DialogService.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/PropertiesStore.h"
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

std::string Trimmed(std::string_view text) {
    constexpr std::string_view blanks = " \t\n\v\f\r";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(blanks);
    return std::string(text.substr(first, last - first + 1));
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

    auto grid = Named(std::make_shared<Grid>(), Texts::SecondaryMenuPageGridName);
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    Theme::SetZeroSpacing(*grid);
    Theme::AddColumns(*grid, {Texts::MainColumnWidth});
    Theme::AddRows(*grid, {Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::RowHeightR0, Texts::ButtonRowHeight,
                           Texts::SizeN, Texts::ButtonRowHeight, Texts::ButtonRowHeight, Texts::MainColumnWidth,
                           Texts::ButtonRowHeight, Texts::ButtonRowHeight});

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

// FIXME: the code lookup page (code lookup issue) is pushed modally here.
void SecondaryMenuPage::OnCodeLookupClicked(BindableObject&, const EventArgs&) {}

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

std::string SecondaryMenuPage::CleanInput(std::string_view text) {
    std::string cleaned(text);
    for (std::string_view removed :
         {std::string_view(Texts::CleanInputRemovedText1), std::string_view(Texts::CleanInputRemovedText2),
          std::string_view(Texts::ItemPhotoNameSeparator)})
        cleaned = RemoveAll(std::move(cleaned), removed);
    return Trimmed(cleaned);
}
