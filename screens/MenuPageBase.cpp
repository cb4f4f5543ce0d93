#include "screens/MenuPageBase.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "flows/ScreenSupport.h"
#include "views/ViewSupport.h"

#include "platform/forms/Application.h"
#include "platform/forms/Grid.h"
#include "platform/storage/Preferences.h"

using namespace Platform::Forms;

MarkupHandlers MenuPageBase::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnLogoutClicked", *this, &MenuPageBase::OnLogoutClicked)
        .Add("OnBackClicked", *this, &MenuPageBase::OnBackClicked);
    return handlers;
}

std::shared_ptr<Label> MenuPageBase::MakeGreetingLabel() const {
    return Named(ViewSupport::MakeLabel(Texts::LabelStyleAccent, Texts::GreetingPlaceholder), names_.UserLabel);
}

void MenuPageBase::AddLogoutAndBack(Grid& grid, const MarkupHandlers& handlers, int firstRow) {
    using ScreenSupport::AddButton;
    AddButton(grid, handlers,
              {.Text = Texts::LogoutCaption, .Style = Texts::ButtonStyleGrey, .Handler = "OnLogoutClicked", .Row = firstRow});
    AddButton(grid, handlers,
              {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = firstRow + 1});
}

void MenuPageBase::SetContentUnderOverlay(std::shared_ptr<Grid> grid) {
    SetContent(BusyOverlayView::Embed(std::move(grid), std::make_shared<BusyOverlayView>(), names_.BusyOverlay));
}

void MenuPageBase::FindMenuElements() {
    UserLabel = FindNamedElement<Label>(*this, names_.UserLabel);
    BusyOverlay = FindNamedElement<BusyOverlayView>(*this, names_.BusyOverlay);
}

void MenuPageBase::OnAppearing() {
    std::string user;
    if (auto* application = Application::Current())
        if (auto value = application->Properties().TryGetValue(Texts::LoginUserKey))
            user = ToText(*value);
    UserLabel->SetText(user.empty() ? std::string(Texts::GreetingPlaceholder) : Texts::GreetingPrefix + user);
}

void MenuPageBase::OnBackClicked(BindableObject&, const EventArgs&) { Platform::Forget(Navigation().PopAsync()); }

Platform::FireAndForget MenuPageBase::OnLogoutClicked(BindableObject&, const EventArgs&) {
    const auto confirmation = DisplayAlert(Texts::LogoutTitle, Texts::LogoutMessage, Texts::YesText, Texts::NoText);
    if (!co_await confirmation)
        co_return;
    auto* application = Application::Current();
    if (!application)
        co_return;
    application->Properties().clear();
    Platform::Storage::Preferences::Clear();
    const auto save = application->SavePropertiesAsync();
    co_await save;
    // Nothing follows the pop, so whether it is awaited changes nothing; a menu that has gone meanwhile is not
    // popped again (that would take the page below it).
    const auto pop = ScreenSupport::PopIfStillShown(*this);
    co_await pop;
}
