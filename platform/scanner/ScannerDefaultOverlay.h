#pragma once

#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"

#include <memory>
#include <string>

namespace Platform::Scanner {

// The scanner page's own overlay: a text above and below the viewfinder, a line across its middle where the
// code should lie, and a flash button that raises FlashButtonClicked (the sender is the button) and is shown
// only when ShowFlashButton is on.
class ScannerDefaultOverlay : public Forms::Grid {
public:
    ScannerDefaultOverlay();

    static const Forms::BindableProperty& TopTextProperty();
    static const Forms::BindableProperty& BottomTextProperty();
    static const Forms::BindableProperty& ShowFlashButtonProperty();

    std::string TopText() const { return GetValue<std::string>(TopTextProperty()); }
    void SetTopText(std::string value) { SetValue(TopTextProperty(), std::move(value)); }
    std::string BottomText() const { return GetValue<std::string>(BottomTextProperty()); }
    void SetBottomText(std::string value) { SetValue(BottomTextProperty(), std::move(value)); }
    bool ShowFlashButton() const { return GetValue<bool>(ShowFlashButtonProperty()); }
    void SetShowFlashButton(bool value) { SetValue(ShowFlashButtonProperty(), value); }

    Forms::Event<Forms::EventArgs> FlashButtonClicked;

    const std::shared_ptr<Forms::Label>& TopLabel() const { return topLabel_; }
    const std::shared_ptr<Forms::Label>& BottomLabel() const { return bottomLabel_; }
    const std::shared_ptr<Forms::Button>& FlashButton() const { return flashButton_; }

protected:
    void OnPropertyChanged(std::string_view propertyName) override;

private:
    std::shared_ptr<Forms::Label> topLabel_;
    std::shared_ptr<Forms::Label> bottomLabel_;
    std::shared_ptr<Forms::Button> flashButton_;
    Forms::ScopedSubscription flashClicked_;
};

} // namespace Platform::Scanner
