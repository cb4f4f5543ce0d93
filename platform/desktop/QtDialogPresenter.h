#pragma once

#include "platform/forms/Dialogs.h"

#include <QDialog>
#include <QPointer>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QPushButton;

namespace Platform::Desktop {

// A dialog drawn as the phone draws alerts and action sheets: a title, a message, and its buttons, each
// named (objectName) by its text. Closing it without a button (Escape) answers with -1.
class PhoneDialog final : public QDialog {
public:
    enum class Role { Plain, Cancel, Destructive };
    struct Choice {
        std::string Text;
        Role Kind = Role::Plain;
    };

    // Side by side: an alert's one or two buttons; stacked: an action sheet's list.
    PhoneDialog(QWidget* parent, const std::string& title, const std::string& message, std::vector<Choice> choices,
                bool stacked);

    // The index of the chosen button, -1 when none was chosen; called once when the dialog closes.
    std::function<void(int)> Answered;

    QPushButton* ButtonFor(const std::string& text) const;

private:
    std::vector<QPushButton*> buttons_;
};

// Alerts, confirmations and action sheets as real dialogs, modal over the window: one at a time, the others
// waiting in the order they were asked for, as the phone shows them. Calls come on the UI thread (the GUI
// thread). When the presenter goes, the dialog on screen closes as if dismissed and the waiting ones' tasks
// end canceled.
class QtDialogPresenter final : public Forms::IDialogPresenter {
public:
    // The window the dialogs stand over; null until there is one.
    explicit QtDialogPresenter(std::function<QWidget*()> window);
    ~QtDialogPresenter() override;

    Task<bool> ShowAlert(Forms::AlertRequest request) override;
    Task<Forms::ActionSheetResult> ShowActionSheet(Forms::ActionSheetRequest request) override;

    // The dialog on screen, or null.
    PhoneDialog* Current() const { return current_; }

private:
    struct Waiting {
        std::function<PhoneDialog*()> Show;
        std::function<void()> Cancel;
    };

    void Enqueue(std::function<void()> cancel, std::function<PhoneDialog*()> show);
    void ShowNext();

    std::function<QWidget*()> window_;
    std::deque<Waiting> waiting_;
    QPointer<PhoneDialog> current_;
};

} // namespace Platform::Desktop
