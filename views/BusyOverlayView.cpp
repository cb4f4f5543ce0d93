/*
 * Builds two small content views in code, a coloured layer with one centred label and a picture
 * with a caption beside it. Each constructor passes its BuildElementTree to BuildTree, and the
 * finished elements become the view's content. Embed stacks such a layer over a page's content in
 * one AbsoluteLayout, so the page only has to switch the layer's visibility.
 */
#include "views/BusyOverlayView.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "views/ViewSupport.h"

using namespace Platform::Forms;

BusyOverlayView::BusyOverlayView() { BuildTree(*this, &BusyOverlayView::BuildElementTree); }

void BusyOverlayView::BuildElementTree() {
    SetBackgroundColor(Theme::Colour(Texts::BusyOverlayColour));

    auto label = ViewSupport::MakeLabel(Texts::LabelStyleStrong, Texts::BusyText);
    label->SetTextColor(Theme::Colour(Texts::NamedWhite));
    label->SetVerticalTextAlignment(Theme::Centred());
    label->SetHorizontalTextAlignment(Theme::Centred());
    SetContent(label);
}

std::shared_ptr<AbsoluteLayout> BusyOverlayView::Embed(std::shared_ptr<View> pageGrid,
                                                       std::shared_ptr<BusyOverlayView> overlay,
                                                       std::string_view overlayName) {
    // With the All flag these numbers are shares of the layout and not units, so 0, 0, 1, 1 starts
    // at the top left corner and fills the full width and height at any size.
    constexpr Rectangle wholePage(0, 0, 1, 1);
    overlay->SetName(std::string(overlayName));
    overlay->SetIsVisible(false);
    auto layout = std::make_shared<AbsoluteLayout>();
    // Later children are drawn above earlier ones, so the grid has to go in first.
    layout->Add(std::move(pageGrid), wholePage, AbsoluteLayoutFlags::All);
    layout->Add(std::move(overlay), wholePage, AbsoluteLayoutFlags::All);
    return layout;
}

CaptionView::CaptionView() { BuildTree(*this, &CaptionView::BuildElementTree); }

void CaptionView::BuildElementTree() {
    auto stack = std::make_shared<StackLayout>();
    stack->SetOrientation(StackOrientation::Horizontal);
    stack->SetHorizontalOptions(Theme::Options(Texts::CaptionViewLayoutOption));

    auto image = std::make_shared<Image>();
    image->SetHeightRequest(100);
    image->SetSource(ImageSource::FromFile(Texts::CaptionViewImageFile));
    image->SetAspect(Aspect::AspectFit);
    stack->Children().Add(image);
    stack->Children().Add(ViewSupport::MakeLabel(Texts::LabelStyleCaption, Texts::CaptionViewText));

    SetContent(stack);
}
