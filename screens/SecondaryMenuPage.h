#pragma once

#include "views/BusyOverlayView.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picker.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>
#include <string>
#include <string_view>

// The secondary area's menu: it greets the signed-in user, keeps the chosen list (SelectionState::Number),
// offers that list's records in an action sheet and opens the picked one, starts the code lookup, logs out after
// a confirmation, and goes back to the hub. Row 5 starts the code lookup, row 6 the record list.
class SecondaryMenuPage : public Platform::Forms::ContentPage {
public:
    SecondaryMenuPage();

    // The named elements the page's code uses.
    std::shared_ptr<Platform::Forms::Label> UserLabel;
    std::shared_ptr<Platform::Forms::Picker> NumberPicker;
    std::shared_ptr<BusyOverlayView> BusyOverlay;

    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnLogoutClicked(Platform::Forms::BindableObject& sender,
                                            const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnShowRecordsClicked(Platform::Forms::BindableObject& sender,
                                                 const Platform::Forms::EventArgs& args);
    void OnCodeLookupClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnNumberChanged(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // A scanned text without the scanner's and the file names' marks, trimmed.
    static std::string CleanInput(std::string_view text);

protected:
    // The greeting, and the picker back on the first list.
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);

    std::shared_ptr<Platform::Forms::Grid> pageGrid_;
};
