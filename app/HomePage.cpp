#include "app/HomePage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "services/ApiConstants.h"

#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Device.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/storage/Preferences.h"

#include <mutex>
#include <stdexcept>

using namespace Platform::Forms;

namespace {

std::mutex routesMutex;
HomePage::Routes routes;

struct AreaValues {
    const char* Marker;
    HomePage::PageFactory HomePage::Routes::*Menu;
    HomePage::PageFactory HomePage::Routes::*Login;
    const char* Name;
};

constexpr AreaValues Primary{Texts::PrimaryAreaId, &HomePage::Routes::PrimaryMenu, &HomePage::Routes::PrimaryLogin,
                             "primary"};
constexpr AreaValues Secondary{Texts::SecondaryAreaId, &HomePage::Routes::SecondaryMenu,
                               &HomePage::Routes::SecondaryLogin, "secondary"};

std::shared_ptr<Page> CreatePage(HomePage::PageFactory HomePage::Routes::*route, const char* what, const char* area) {
    HomePage::PageFactory factory;
    {
        std::lock_guard lock(routesMutex);
        factory = routes.*route;
    }
    if (!factory)
        throw std::logic_error(std::string("no page is installed for the ") + area + " area's " + what);
    return factory();
}

bool LoginTokenStored() {
    auto* application = Application::Current();
    return application && application->Properties().contains(ApiConstants::LoginTokenKey);
}

GridLength Length(const char* text) { return GridLength::Parse(text); }

ResourceDictionary& AppResources() {
    auto* application = Application::Current();
    if (!application)
        throw std::logic_error("the home hub takes its fonts and styles from the application, and there is none");
    return application->Resources();
}

} // namespace

void HomePage::SetRoutes(Routes newRoutes) {
    std::lock_guard lock(routesMutex);
    routes = std::move(newRoutes);
}

HomePage::HomePage() {
    if (LoadMarkupAtRunTime(*this, Handlers()))
        topRow_ = FindNamedElement<RowDefinition>(*this, Texts::TopRowName);
    else
        BuildElementTree();
}

MarkupHandlers HomePage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnPrimaryAreaTapped", *this, &HomePage::OnPrimaryAreaTapped);
    handlers.Add("OnSecondaryAreaTapped", *this, &HomePage::OnSecondaryAreaTapped);
    return handlers;
}

void HomePage::BuildElementTree() {
    NavigationPage::SetHasNavigationBar(*this, false);
    SetBackgroundColor(Color::FromHex(Texts::HubBlue));

    auto grid = std::make_shared<Grid>();
    grid->SetRowSpacing(0);
    topRow_ = std::make_shared<RowDefinition>(Length(Texts::RowHeightR0));
    topRow_->SetName(Texts::TopRowName);
    grid->RowDefinitions().Add(topRow_);
    for (const char* height : {Texts::RowHeightR1, Texts::MainColumnWidth, Texts::SizeR3, Texts::RowHeightR1,
                               Texts::SizeR3, Texts::MainColumnWidth, Texts::RowHeightR1})
        grid->RowDefinitions().Add(std::make_shared<RowDefinition>(Length(height)));
    grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(Length(Texts::MainColumnWidth)));

    const auto centred = ParseEnum<TextAlignment>(Texts::CentreAlignment);
    auto& resources = AppResources();

    auto bar = std::make_shared<BoxView>();
    bar->SetBackgroundColor(Color::FromHex(Texts::HubGrey));
    grid->Add(bar, 0, 0);

    auto title = std::make_shared<Label>();
    title->SetText(Texts::HubTitle);
    title->SetFontFamily(resources.Get<std::string>(Texts::FontFamilyC));
    title->SetBackgroundColor(Color::FromHex(Texts::HubGrey));
    title->SetFontSize(Device::ParseFontSize(Texts::SizeN, title.get()));
    title->SetTextColor(Color::FromHex(Texts::HubBlue));
    title->SetHorizontalTextAlignment(centred);
    title->SetVerticalTextAlignment(centred);
    title->SetMargin(Thickness(0));
    grid->Add(title, 0, 1);

    auto addTile = [&grid](const char* file, int row, void (HomePage::*handler)(BindableObject&, const EventArgs&),
                           HomePage* page) {
        auto tile = std::make_shared<Image>();
        tile->SetSource(ImageSource::FromFile(file));
        tile->SetAspect(Aspect::AspectFit);
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->SetNumberOfTapsRequired(1);
        tap->Tapped.Subscribe(
            [page, handler](BindableObject& sender, const TappedEventArgs& args) { (page->*handler)(sender, args); });
        tile->GestureRecognizers().Add(tap);
        grid->Add(tile, 0, row);
    };
    addTile(Texts::FirstTileImageFile, 3, &HomePage::OnPrimaryAreaTapped, this);
    addTile(Texts::SecondTileImageFile, 5, &HomePage::OnSecondaryAreaTapped, this);

    auto footer = std::make_shared<Label>();
    footer->SetText(Texts::HubFooterText);
    footer->SetStyle(resources.Get<std::shared_ptr<Platform::Forms::Style>>(Texts::LabelStyleStrong));
    footer->SetFontSize(Device::ParseFontSize(Texts::FontSizeS2, footer.get()));
    footer->SetTextColor(Color::FromHex(Texts::HubFooterColour));
    footer->SetHorizontalTextAlignment(centred);
    footer->SetMargin(Thickness(0, 30, 0, 0));
    grid->Add(footer, 0, 7);

    SetContent(grid);
}

void HomePage::OnPrimaryAreaTapped(BindableObject&, const EventArgs&) { OpenArea(Area::Primary); }
void HomePage::OnSecondaryAreaTapped(BindableObject&, const EventArgs&) { OpenArea(Area::Secondary); }
void HomePage::ContinueToPrimaryMenu(BindableObject&, const EventArgs&) { ContinueToMenu(Area::Primary); }
void HomePage::ContinueToSecondaryMenu(BindableObject&, const EventArgs&) { ContinueToMenu(Area::Secondary); }

void HomePage::OpenArea(Area area) {
    const auto& values = area == Area::Primary ? Primary : Secondary;
    if (Platform::Storage::Preferences::Get(Texts::ActiveAreaKey, values.Marker) != values.Marker) {
        (void)DisplayAlert(Texts::OtherAreaTitle, Texts::OtherAreaMessage, Texts::OkText);
        return;
    }
    if (LoginTokenStored()) {
        (void)Navigation().PushAsync(CreatePage(values.Menu, "menu", values.Name));
        return;
    }
    auto login = CreatePage(values.Login, "login page", values.Name);
    // The continuation stays with the login page and goes with it. It holds the hub weakly: the hub is the
    // stack's root and outlives its pages, but nothing here should keep it alive.
    auto hub = std::static_pointer_cast<HomePage>(shared_from_this());
    login->Disappearing.Subscribe([weakHub = std::weak_ptr<HomePage>(hub), area](BindableObject& sender,
                                                                                 const EventArgs& args) {
        auto hub = weakHub.lock();
        if (!hub)
            return;
        if (area == Area::Primary)
            hub->ContinueToPrimaryMenu(sender, args);
        else
            hub->ContinueToSecondaryMenu(sender, args);
    });
    (void)Navigation().PushAsync(login);
}

void HomePage::ContinueToMenu(Area area) {
    if (!LoginTokenStored())
        return;
    const auto& values = area == Area::Primary ? Primary : Secondary;
    (void)Navigation().PushAsync(CreatePage(values.Menu, "menu", values.Name));
}

void HomePage::OnAppearing() { AdjustForSafeArea(); }

void HomePage::AdjustForSafeArea() {
    if (Device::RuntimePlatform() != Device::iOS || SafeAreaInsets().Bottom <= 0)
        return;
    topRow_->SetHeight(GridLength(30));
}
