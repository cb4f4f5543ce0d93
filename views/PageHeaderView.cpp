#include "views/PageHeaderView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Device.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/MessagingCenter.h"
#include "views/ViewSupport.h"

using namespace Platform::Forms;

const BindableProperty& PageHeaderView::TitleProperty() {
    static const auto property = BindableProperty::Create<std::string>(
        Texts::HeaderTitlePropertyName, "PageHeaderView", std::string(Texts::PrimaryMenuTitle));
    return *property;
}

const BindableProperty& PageHeaderView::FlagProperty() {
    static const auto property = BindableProperty::Create<bool>(Texts::HeaderFlagPropertyName, "PageHeaderView", false);
    return *property;
}

const BindableProperty& PageHeaderView::BarColorProperty() {
    static const auto property = BindableProperty::Create<Color>(Texts::HeaderBarColorPropertyName, "PageHeaderView",
                                                                 Color::FromHex(Texts::HeaderDefaultBarColourHex));
    return *property;
}

const BindableProperty* PageHeaderView::FindProperty(std::string_view name) const {
    static const BindableProperty* const properties[] = {&TitleProperty(), &FlagProperty(), &BarColorProperty()};
    if (auto* property = BindableProperty::FindByName(properties, name))
        return property;
    return ContentView::FindProperty(name);
}

PageHeaderView::PageHeaderView() {
    SetBindingContext(ObjectRef(*this));
    if (LoadMarkupAtRunTime(*this))
        LogoImage = FindNamedElement<Image>(*this, Texts::HeaderLogoImageName);
    else
        BuildElementTree();

    singleTap_ = std::make_shared<TapGestureRecognizer>();
    singleTap_->Tapped.Subscribe([this](BindableObject& sender, const TappedEventArgs& args) { OnTapped(sender, args); });
    doubleTap_ = std::make_shared<TapGestureRecognizer>();
    doubleTap_->SetNumberOfTapsRequired(2);
    doubleTap_->Tapped.Subscribe(
        [this](BindableObject& sender, const TappedEventArgs& args) { OnDoubleTapped(sender, args); });
    LogoImage->GestureRecognizers().Add(doubleTap_);
}

void PageHeaderView::BuildElementTree() {
    SetBackgroundColor(ViewSupport::ColorOf(Texts::HeaderBackgroundColour));

    auto grid = std::make_shared<Grid>();
    ViewSupport::SetZeroSpacing(*grid);
    OnPlatform<std::string_view> topRow{Texts::SizeN, Texts::HeaderTopRowHeightAndroid, Texts::SizeN};
    ViewSupport::AddRows(*grid, {topRow.Resolve(), Texts::HeaderRow1Height, Texts::HeaderRow2Height});
    ViewSupport::AddColumns(*grid, {Texts::HeaderOuterColumnWidth, Texts::MainColumnWidth, Texts::HeaderOuterColumnWidth});

    LogoImage = std::make_shared<Image>();
    LogoImage->SetName(Texts::HeaderLogoImageName);
    LogoImage->SetSource(ImageSource::FromFile(Texts::HeaderLogoImageFile));
    LogoImage->SetMargin(Thickness(5));
    LogoImage->SetHorizontalOptions(ViewSupport::Options(Texts::HeaderLogoLayoutOption));
    grid->Add(LogoImage, 0, 1);

    auto title = std::make_shared<Label>();
    title->SetBinding(Label::TextProperty(), Binding(TitleProperty().Name(), BindingMode::OneWay));
    title->SetHorizontalTextAlignment(ViewSupport::Centred());
    title->SetVerticalTextAlignment(ViewSupport::Centred());
    title->SetVerticalOptions(ViewSupport::Options(Texts::HeaderTitleLayoutOption));
    title->SetTextColor(ViewSupport::ColorOf(Texts::DarkBlue));
    title->SetFontSize(Device::ParseFontSize(Texts::SizeN, title.get()));
    title->SetFontFamily(Texts::FontFamilyBIos);
    grid->Add(title, 1, 1);

    auto bar = std::make_shared<BoxView>();
    bar->SetBinding(VisualElement::BackgroundColorProperty(), Binding(BarColorProperty().Name(), BindingMode::OneWay));
    grid->Add(bar, 0, 2, 3);

    SetContent(grid);
}

void PageHeaderView::OnTapped(BindableObject&, const TappedEventArgs&) {
    MessagingCenter::Send<PageHeaderView>(*this, Texts::HeaderTappedMessage);
}

void PageHeaderView::OnDoubleTapped(BindableObject&, const TappedEventArgs&) {
    MessagingCenter::Send<PageHeaderView>(*this, Texts::HeaderDoubleTappedMessage);
}
