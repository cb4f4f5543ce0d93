/*
 * Draws a header with a logo, a bound title and a coloured bar, and turns taps into messages. The
 * constructor builds the tree, finds the logo and only then makes the tap recognizers, because the
 * double tap is attached to the logo. Title and BarColor reach the screen through one-way bindings
 * to the view itself. The tap handlers know nothing of who listens: they send a message with this
 * view as the sender.
 */
#include "views/PageHeaderView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/PropertyDefinition.h"
#include "platform/forms/MessagingCenter.h"
#include "platform/forms/markup/MarkupHandlers.h"

using namespace Platform::Forms;

FORMS_DEFINE_NAMED_PROPERTY(PageHeaderView, Title, Texts::HeaderTitlePropertyName, std::string,
                            std::string(Texts::PrimaryMenuTitle))
FORMS_DEFINE_NAMED_PROPERTY(PageHeaderView, Flag, Texts::HeaderFlagPropertyName, bool, false)
FORMS_DEFINE_NAMED_PROPERTY(PageHeaderView, BarColor, Texts::HeaderBarColorPropertyName, Color,
                            Color::FromHex(Texts::HeaderDefaultBarColourHex))

PageHeaderView::PageHeaderView() {
    SetBindingContext(ObjectRef(*this));
    BuildTree(*this, &PageHeaderView::BuildElementTree);
    LogoImage = FindNamedElement<Image>(*this, Texts::HeaderLogoImageName);

    // The recognizers come after either tree: the logo takes the double tap; the single tap is kept unattached.
    MarkupHandlers handlers;
    // Both names have to be in the table before the Connect calls below look them up.
    handlers.Add("OnTapped", *this, &PageHeaderView::OnTapped).Add("OnDoubleTapped", *this, &PageHeaderView::OnDoubleTapped);
    singleTap_ = std::make_shared<TapGestureRecognizer>();
    handlers.Connect(*singleTap_, "Tapped", "OnTapped");
    doubleTap_ = std::make_shared<TapGestureRecognizer>();
    doubleTap_->SetNumberOfTapsRequired(2);
    handlers.Connect(*doubleTap_, "Tapped", "OnDoubleTapped");
    LogoImage->GestureRecognizers().Add(doubleTap_);
}

void PageHeaderView::BuildElementTree() {
    SetBackgroundColor(Theme::Colour(Texts::HeaderBackgroundColour));

    auto grid = std::make_shared<Grid>();
    Theme::SetZeroSpacing(*grid);
    // Row 0 holds no element and only adds space at the top. Android has its own height; the other
    // two slots use TitleFontSize, which also sets the title's font size, so changing it affects
    // both.
    OnPlatform<std::string_view> topRow{Texts::TitleFontSize, Texts::HeaderTopRowHeightAndroid, Texts::TitleFontSize};
    Theme::AddRows(*grid, {topRow.Resolve(), Texts::HeaderRow1Height, Texts::HeaderRow2Height});
    // Equal outer columns keep the title centred in the whole width, although only the left one
    // holds a logo.
    Theme::AddColumns(*grid, {Texts::HeaderOuterColumnWidth, Texts::MainColumnWidth, Texts::HeaderOuterColumnWidth});

    auto logo = Named(std::make_shared<Image>(), Texts::HeaderLogoImageName);
    logo->SetSource(ImageSource::FromFile(Texts::HeaderLogoImageFile));
    logo->SetMargin(Thickness(5));
    logo->SetHorizontalOptions(Theme::Options(Texts::HeaderLogoLayoutOption));
    grid->Add(logo, 0, 1);

    auto title = std::make_shared<Label>();
    title->SetBinding(Label::TextProperty(), Binding(TitleProperty().Name(), BindingMode::OneWay));
    title->SetHorizontalTextAlignment(Theme::Centred());
    title->SetVerticalTextAlignment(Theme::Centred());
    title->SetVerticalOptions(Theme::Options(Texts::HeaderTitleLayoutOption));
    title->SetTextColor(Theme::Colour(Texts::DarkBlue));
    title->SetFontSize(Theme::FontSize(Texts::TitleFontSize, *title));
    title->SetFontFamily(Texts::FontFamilyBIos);
    grid->Add(title, 1, 1);

    auto bar = std::make_shared<BoxView>();
    bar->SetBinding(VisualElement::BackgroundColorProperty(), Binding(BarColorProperty().Name(), BindingMode::OneWay));
    // The bar asks for no size of its own, so the height of row 2 is its thickness.
    grid->Add(bar, 0, 2, 3);

    SetContent(grid);
}

void PageHeaderView::OnTapped(BindableObject&, const TappedEventArgs&) {
    MessagingCenter::Send<PageHeaderView>(*this, Texts::HeaderTappedMessage);
}

void PageHeaderView::OnDoubleTapped(BindableObject&, const TappedEventArgs&) {
    MessagingCenter::Send<PageHeaderView>(*this, Texts::HeaderDoubleTappedMessage);
}

