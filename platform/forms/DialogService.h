#pragma once

#include "platform/forms/Dialogs.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Platform::Forms {

// One entry of an action sheet built from options: its text and what choosing it does.
struct ActionSheetOption {
    std::string Text;
    std::function<void()> Action;
};

struct ActionSheetConfig {
    std::string Title;
    std::optional<std::string> Message;
    std::vector<ActionSheetOption> Options;
    std::optional<ActionSheetOption> Cancel;
    std::optional<ActionSheetOption> Destructive;
};

// Ends an open dialog's effect: after Dismiss, choosing in it runs no action.
class DialogHandle {
public:
    DialogHandle() = default;
    explicit DialogHandle(std::shared_ptr<std::atomic<bool>> dismissed) : dismissed_(std::move(dismissed)) {}
    void Dismiss() {
        if (dismissed_)
            dismissed_->store(true);
    }

private:
    std::shared_ptr<std::atomic<bool>> dismissed_;
};

// The dialog component: an action sheet of options with actions, shown over the page the user sees through
// the application's dialog presenter (the same presenter as the pages' alerts). The chosen option's action
// runs on the UI thread, after the sheet has closed.
class DialogService {
public:
    static DialogService& Instance();

    // Call on the UI thread; returns at once. Throws std::logic_error when there is no application or no page
    // to show it on.
    DialogHandle ActionSheet(ActionSheetConfig config);
};

} // namespace Platform::Forms
