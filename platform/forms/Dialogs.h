#pragma once

#include "platform/forms/Forward.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Forms {

// An alert shown on a page: one button (Cancel only) or two (Accept and Cancel).
struct AlertRequest {
    std::shared_ptr<Platform::Forms::Page> Page;
    std::string Title;
    std::string Message;
    std::optional<std::string> Accept;
    std::string Cancel;
};

// An action sheet: a list of buttons, and optionally a cancel and a destructive button.
struct ActionSheetRequest {
    std::shared_ptr<Platform::Forms::Page> Page;
    std::string Title;
    std::optional<std::string> Message;
    std::optional<std::string> Cancel;
    std::optional<std::string> Destruction;
    std::vector<std::string> Buttons;
};

// How the user left an action sheet: by a button of the list (its index), by cancel or destruction, or by
// dismissing it without a choice.
struct ActionSheetResult {
    enum class Kind { Dismissed, Button, Cancel, Destruction };
    Kind Choice = Kind::Dismissed;
    int Index = -1;

    static ActionSheetResult Dismissed() { return {}; }
    static ActionSheetResult Button(int index) { return {Kind::Button, index}; }
    static ActionSheetResult Canceled() { return {Kind::Cancel, -1}; }
    static ActionSheetResult Destructed() { return {Kind::Destruction, -1}; }
};

// Shows dialogs for the element model: the desktop renderer shows real ones; the DialogQueue keeps them
// pending until a test or a scenario answers. Calls come on the UI thread; the tasks may complete on any.
class IDialogPresenter {
public:
    virtual ~IDialogPresenter() = default;
    // True for Accept; false for Cancel (the only button of a one-button alert).
    virtual Task<bool> ShowAlert(AlertRequest request) = 0;
    virtual Task<ActionSheetResult> ShowActionSheet(ActionSheetRequest request) = 0;
};

} // namespace Platform::Forms
