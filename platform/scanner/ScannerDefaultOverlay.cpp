/*
 * Builds the overlay as a three-row grid and keeps its controls in step with three bindable
 * properties. The constructor creates the controls once; after that a property change arrives in
 * OnPropertyChanged, which copies the new value into the matching control. Taps go the other way,
 * from the inner button out through FlashButtonClicked.
 */
#include "platform/scanner/ScannerDefaultOverlay.h"

#include "platform/forms/BoxView.h"
#include "platform/forms/PropertyDefinition.h"

namespace Platform::Scanner {

using namespace Platform::Forms;

FORMS_DEFINE_PROPERTY(ScannerDefaultOverlay, TopText, std::string, std::string())
FORMS_DEFINE_PROPERTY(ScannerDefaultOverlay, BottomText, std::string, std::string())
FORMS_DEFINE_PROPERTY(ScannerDefaultOverlay, ShowFlashButton, bool, false)

namespace {

constexpr double BandHeight = 80;
constexpr Color Shade = Color::FromRgba(0, 0, 0, 128);

// Both text bands come from here, so they share one look. Each call makes a new label, since the
// top and bottom bands show different texts.
std::shared_ptr<Label> BandLabel()
{
    auto label = std::make_shared<Label>();
    label->SetTextColor(Color::White());
    label->SetHorizontalTextAlignment(TextAlignment::Center);
    label->SetVerticalTextAlignment(TextAlignment::Center);
    label->SetBackgroundColor(Shade);
    return label;
}

} // namespace

ScannerDefaultOverlay::ScannerDefaultOverlay()
    : topLabel_(BandLabel()), bottomLabel_(BandLabel()), flashButton_(std::make_shared<Button>())
{
    // Rows: the top text, the viewfinder with its aiming line, the bottom text.
    RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength(BandHeight)));
    // The star row takes the height the two fixed bands leave: an overlay 600 high gives 600 - 2 *
    // 80 = 440 to the viewfinder.
    RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Star()));
    RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength(BandHeight)));
    SetRowSpacing(0);

    SetRow(*topLabel_, 0);
    Children().Add(topLabel_);

    auto line = std::make_shared<BoxView>();
    line->SetColor(Color::Red());
    line->SetHeightRequest(3);
    line->SetVerticalOptions(LayoutOptions::Center());
    SetRow(*line, 1);
    Children().Add(line);

    SetRow(*bottomLabel_, 2);
    Children().Add(bottomLabel_);

    flashButton_->SetText("Flash");
    flashButton_->SetHorizontalOptions(LayoutOptions::End());
    // Matches the false default of ShowFlashButton, so control and property agree before the first
    // change.
    flashButton_->SetIsVisible(false);
    // The button shares row 0 with the top label, at its end side.
    SetRow(*flashButton_, 0);
    Children().Add(flashButton_);
    // The handler captures this, so the subscription is held in a member of the overlay itself.
    flashClicked_ = flashButton_->Clicked.Subscribe([this](BindableObject& sender, const EventArgs& args) {
        FlashButtonClicked.Raise(sender, args);
    });
}

void ScannerDefaultOverlay::OnPropertyChanged(std::string_view propertyName)
{
    // The base grid handles the change first, as its own properties are reported through this
    // method too.
    Grid::OnPropertyChanged(propertyName);
    if (propertyName == TopTextProperty().Name())
        topLabel_->SetText(TopText());
    else if (propertyName == BottomTextProperty().Name())
        bottomLabel_->SetText(BottomText());
    else if (propertyName == ShowFlashButtonProperty().Name())
        flashButton_->SetIsVisible(ShowFlashButton());
}

FORMS_DEFINE_EVENT(ScannerDefaultOverlay, FlashButtonClicked)

} // namespace Platform::Scanner
