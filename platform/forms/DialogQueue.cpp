/*
 * Queues dialogs and lets a driver answer them in the order they were opened. Showing one records
 * it in a history and in the open queue and returns a task at once; an answer takes the front
 * entry out and completes its task. Both lists share one mutex, which is released before a task
 * completes. An answer that does not fit the front dialog's kind throws.
 */
#include "platform/forms/DialogQueue.h"

#include <stdexcept>

namespace Platform::Forms {
namespace {

std::string KindName(DialogKind kind) {
    switch (kind) {
    case DialogKind::Alert:
        return "an information alert";
    case DialogKind::Confirmation:
        return "a confirmation";
    case DialogKind::ActionSheet:
        return "an action sheet";
    }
    return "a dialog";
}

} // namespace

Task<bool> DialogQueue::ShowAlert(AlertRequest request) {
    Open open;
    // The accept text decides the kind: with one, Confirm must answer the dialog; without one,
    // Dismiss does, and the task's result is false.
    open.dialog.Kind = request.Accept ? DialogKind::Confirmation : DialogKind::Alert;
    open.dialog.Page = std::move(request.Page);
    open.dialog.Title = std::move(request.Title);
    open.dialog.Message = std::move(request.Message);
    open.dialog.Accept = std::move(request.Accept);
    open.dialog.Cancel = std::move(request.Cancel);
    open.alert.emplace();
    // Taken before the entry moves into the queue, because once the lock is released another
    // thread may answer the dialog and remove it.
    auto task = open.alert->GetTask();
    std::lock_guard lock(mutex_);
    // The history gets its copy first, since the next line moves the entry away. Answering a
    // dialog does not remove it from the history.
    shown_.push_back(open.dialog);
    open_.push_back(std::move(open));
    return task;
}

Task<ActionSheetResult> DialogQueue::ShowActionSheet(ActionSheetRequest request) {
    Open open;
    open.dialog.Kind = DialogKind::ActionSheet;
    open.dialog.Page = std::move(request.Page);
    open.dialog.Title = std::move(request.Title);
    open.dialog.Message = std::move(request.Message);
    open.dialog.Cancel = std::move(request.Cancel);
    open.dialog.Destruction = std::move(request.Destruction);
    open.dialog.Buttons = std::move(request.Buttons);
    open.sheet.emplace();
    auto task = open.sheet->GetTask();
    std::lock_guard lock(mutex_);
    shown_.push_back(open.dialog);
    open_.push_back(std::move(open));
    return task;
}

std::vector<ShownDialog> DialogQueue::Shown() const {
    std::lock_guard lock(mutex_);
    return shown_;
}

std::optional<ShownDialog> DialogQueue::Pending() const {
    std::lock_guard lock(mutex_);
    if (open_.empty())
        return std::nullopt;
    return open_.front().dialog;
}

std::size_t DialogQueue::PendingCount() const {
    std::lock_guard lock(mutex_);
    return open_.size();
}

// Checks and removal share one lock, so two callers cannot take the same dialog, and a failed
// check leaves the queue as it was. Only the front counts: with a confirmation there, Dismiss
// throws even if an alert waits behind it.
DialogQueue::Open DialogQueue::TakeOldest(DialogKind expected, std::string_view action) {
    std::lock_guard lock(mutex_);
    if (open_.empty())
        throw std::logic_error(std::string(action) + ": no dialog is open");
    if (open_.front().dialog.Kind != expected)
        throw std::logic_error(std::string(action) + ": the open dialog is " + KindName(open_.front().dialog.Kind) +
                               " ('" + open_.front().dialog.Title + "'), not " + KindName(expected));
    auto open = std::move(open_.front());
    open_.pop_front();
    return open;
}

// The tasks complete outside the lock: their continuations may show the next dialog.
void DialogQueue::Dismiss() { TakeOldest(DialogKind::Alert, "Dismiss").alert->TrySetResult(false); }

void DialogQueue::Confirm(bool accept) { TakeOldest(DialogKind::Confirmation, "Confirm").alert->TrySetResult(accept); }

void DialogQueue::Choose(std::string_view text) {
    ActionSheetResult result;
    {
        std::lock_guard lock(mutex_);
        if (open_.empty() || open_.front().dialog.Kind != DialogKind::ActionSheet)
            throw std::logic_error("Choose: no action sheet is open");
        const auto& dialog = open_.front().dialog;
        bool found = false;
        // Buttons are tried first, then cancel, then destruction, so a text used twice means the
        // earlier entry: with buttons "A", "B", "A", choosing "A" gives index 0.
        for (std::size_t i = 0; i < dialog.Buttons.size() && !found; ++i) {
            if (dialog.Buttons[i] == text) {
                result = ActionSheetResult::Button(static_cast<int>(i));
                found = true;
            }
        }
        if (!found && dialog.Cancel == text) {
            result = ActionSheetResult::Canceled();
            found = true;
        }
        if (!found && dialog.Destruction == text) {
            result = ActionSheetResult::Destructed();
            found = true;
        }
        if (!found)
            throw std::logic_error("Choose: the action sheet '" + dialog.Title + "' has no entry '" +
                                   std::string(text) + "'");
    }
    // The block above has ended, so its lock is released before Answer takes the mutex again.
    Answer(result);
}

void DialogQueue::Answer(ActionSheetResult result) {
    auto open = TakeOldest(DialogKind::ActionSheet, "Answer");
    // Only a button result carries an index to check; with three buttons, 0 to 2 pass and 3 is
    // refused.
    if (result.Choice == ActionSheetResult::Kind::Button &&
        (result.Index < 0 || static_cast<std::size_t>(result.Index) >= open.dialog.Buttons.size())) {
        std::lock_guard lock(mutex_);
        // TakeOldest has already removed the dialog, so it goes back to the front, its task still
        // pending, and can be answered again.
        open_.push_front(std::move(open));
        throw std::logic_error("Answer: the action sheet has no button " + std::to_string(result.Index));
    }
    open.sheet->TrySetResult(result);
}

void DialogQueue::CancelAll() {
    std::deque<Open> open;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step; a dialog shown while the loop below runs joins
        // the new queue and is not cancelled.
        open.swap(open_);
    }
    for (auto& dialog : open) {
        // An entry holds either an alert's completion source or a sheet's, depending on which
        // method showed it.
        if (dialog.alert)
            dialog.alert->TrySetCanceled();
        if (dialog.sheet)
            dialog.sheet->TrySetCanceled();
    }
}

} // namespace Platform::Forms
