#include "screens/HomePage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/ScreenSupport.h"
#include "screens/LoginPage.h"
#include "screens/PrimaryMenuPage.h"
#include "screens/SecondaryLoginPage.h"
#include "screens/SecondaryMenuPage.h"
#include "services/ApiConstants.h"

#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Device.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/storage/Preferences.h"
#include "platform/tasks/FireAndForget.h"

using namespace Platform::Forms;
using Platform::Forget;

namespace {

struct AreaPages {
    const char* Marker;
    std::shared_ptr<Page> (*Menu)();
    std::shared_ptr<Page> (*Login)();
};

template <class P>
std::shared_ptr<Page> Make() {
    return std::make_shared<P>();
}

constexpr AreaPages Primary{Texts::PrimaryAreaId, &Make<PrimaryMenuPage>, &Make<LoginPage>};
constexpr AreaPages Secondary{Texts::SecondaryAreaId, &Make<SecondaryMenuPage>, &Make<SecondaryLoginPage>};

bool LoginTokenStored() {
    auto* application = Application::Current();
    return application && application->Properties().contains(ApiConstants::LoginTokenKey);
}

// A tile: an image whose single tap goes to the named handler.
std::shared_ptr<Image> Tile(const char* file, const char* handler, const MarkupHandlers& handlers) {
    auto tile = std::make_shared<Image>();
    tile->SetSource(ImageSource::FromFile(file));
    tile->SetAspect(Aspect::AspectFit);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->SetNumberOfTapsRequired(1);
    handlers.Connect(*tap, "Tapped", handler);
    tile->GestureRecognizers().Add(tap);
    return tile;
}

} // namespace

HomePage::HomePage() {
    BuildTree(*this, Handlers(), &HomePage::BuildElementTree);
    topRow_ = FindNamedElement<RowDefinition>(*this, Texts::TopRowName);
}

MarkupHandlers HomePage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnPrimaryAreaTapped", *this, &HomePage::OnPrimaryAreaTapped)
        .Add("OnSecondaryAreaTapped", *this, &HomePage::OnSecondaryAreaTapped);
    return handlers;
}

void HomePage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);
    SetBackgroundColor(Theme::Colour(Texts::HubBlue));

    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::ShortRowHeight, Texts::HubBandRowHeight, Texts::MainColumnWidth,
                           Texts::TileAndCardSideLength, Texts::HubBandRowHeight, Texts::TileAndCardSideLength,
                           Texts::MainColumnWidth, Texts::HubBandRowHeight});
    grid->RowDefinitions()[0]->SetName(Texts::TopRowName);
    Theme::AddColumns(*grid, {Texts::MainColumnWidth});

    auto bar = std::make_shared<BoxView>();
    bar->SetBackgroundColor(Theme::Colour(Texts::HubGrey));
    grid->Add(bar, 0, 0);

    auto title = std::make_shared<Label>();
    title->SetText(Texts::HubTitle);
    title->SetFontFamily(Theme::FontFamily(Texts::FontFamilyC));
    title->SetBackgroundColor(Theme::Colour(Texts::HubGrey));
    title->SetFontSize(Theme::FontSize(Texts::TitleFontSize, *title));
    title->SetTextColor(Theme::Colour(Texts::HubBlue));
    title->SetHorizontalTextAlignment(Theme::Centred());
    title->SetVerticalTextAlignment(Theme::Centred());
    title->SetMargin(Thickness(0));
    grid->Add(title, 0, 1);

    grid->Add(Tile(Texts::FirstTileImageFile, "OnPrimaryAreaTapped", handlers), 0, 3);
    grid->Add(Tile(Texts::SecondTileImageFile, "OnSecondaryAreaTapped", handlers), 0, 5);

    auto footer = std::make_shared<Label>();
    footer->SetText(Texts::HubFooterText);
    footer->SetStyle(Theme::StyleOf(Texts::LabelStyleStrong));
    footer->SetFontSize(Theme::FontSize(Texts::LabelFontSize, *footer));
    footer->SetTextColor(Theme::Colour(Texts::HubFooterColour));
    footer->SetHorizontalTextAlignment(Theme::Centred());
    footer->SetMargin(Thickness(0, 30, 0, 0));
    grid->Add(footer, 0, 7);

    SetContent(grid);
}

void HomePage::OnPrimaryAreaTapped(BindableObject&, const EventArgs&) { OpenArea(Area::Primary); }
void HomePage::OnSecondaryAreaTapped(BindableObject&, const EventArgs&) { OpenArea(Area::Secondary); }
void HomePage::ContinueToPrimaryMenu(BindableObject&, const EventArgs&) { ContinueToMenu(Area::Primary); }
void HomePage::ContinueToSecondaryMenu(BindableObject&, const EventArgs&) { ContinueToMenu(Area::Secondary); }

void HomePage::OpenArea(Area area) {
    const auto& pages = area == Area::Primary ? Primary : Secondary;
    // A marker without a stored token is what a sign-in cut off between its two writes leaves (the marker is
    // written at once, the token with the save that follows): no one is signed in, and the marker goes.
    if (!LoginTokenStored())
        Platform::Storage::Preferences::Clear();
    if (Platform::Storage::Preferences::Get(Texts::ActiveAreaKey, pages.Marker) != pages.Marker) {
        Forget(DisplayAlert(Texts::OtherAreaTitle, Texts::OtherAreaMessage, Texts::OkText));
        return;
    }
    if (LoginTokenStored()) {
        Forget(Navigation().PushAsync(pages.Menu()));
        return;
    }
    auto login = pages.Login();
    // The hub keeps the continuation until the next login page replaces it; it holds the hub weakly.
    loginContinuation_ = ScreenSupport::SubscribeWeak(
        login->Disappearing, *this,
        area == Area::Primary ? &HomePage::ContinueToPrimaryMenu : &HomePage::ContinueToSecondaryMenu);
    Forget(Navigation().PushAsync(login));
}

void HomePage::ContinueToMenu(Area area) {
    if (LoginTokenStored())
        Forget(Navigation().PushAsync((area == Area::Primary ? Primary : Secondary).Menu()));
}

void HomePage::OnAppearing() { AdjustForSafeArea(); }

void HomePage::AdjustForSafeArea() {
    if (Device::RuntimePlatform() != Device::iOS || SafeAreaInsets().Bottom <= 0)
        return;
    topRow_->SetHeight(GridLength(30));
}
