#pragma once

#include "platform/forms/Dialogs.h"
#include "platform/tasks/TaskCompletionSource.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform::Forms {

enum class DialogKind { Alert, Confirmation, ActionSheet };

// One dialog as it was shown: on which page, with which texts.
struct ShownDialog {
    DialogKind Kind = DialogKind::Alert;
    std::shared_ptr<Platform::Forms::Page> Page;
    std::string Title;
    std::optional<std::string> Message;
    std::optional<std::string> Accept;
    std::optional<std::string> Cancel;
    std::optional<std::string> Destruction;
    std::vector<std::string> Buttons;
};

// The headless dialog presenter: it records every dialog and keeps it open until it is answered, the oldest
// first, as the screen shows one dialog at a time. The test driver and the scenario runner answer through it.
// Safe from any thread.
class DialogQueue : public IDialogPresenter {
public:
    Task<bool> ShowAlert(AlertRequest request) override;
    Task<ActionSheetResult> ShowActionSheet(ActionSheetRequest request) override;

    // Every dialog shown so far, in order.
    std::vector<ShownDialog> Shown() const;
    // The dialog on screen (the oldest one not yet answered), or nothing.
    std::optional<ShownDialog> Pending() const;
    std::size_t PendingCount() const;

    // Answer the dialog on screen. Each throws std::logic_error when no dialog is open or it is of another
    // kind: Dismiss closes an information alert; Confirm answers a confirmation (true: accept);
    // Choose picks an action-sheet entry by its text (the list's buttons first, then cancel and destruction);
    // Answer gives an action sheet any result.
    void Dismiss();
    void Confirm(bool accept);
    void Choose(std::string_view text);
    void Answer(ActionSheetResult result);

    // Closes every open dialog as canceled (their tasks end canceled): the screen went away.
    void CancelAll();

private:
    struct Open {
        ShownDialog dialog;
        std::optional<TaskCompletionSource<bool>> alert;
        std::optional<TaskCompletionSource<ActionSheetResult>> sheet;
    };

    Open TakeOldest(DialogKind expected, std::string_view action);

    mutable std::mutex mutex_;
    std::vector<ShownDialog> shown_;
    std::deque<Open> open_;
};

} // namespace Platform::Forms
