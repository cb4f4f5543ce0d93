#include "platform/desktop/QtDialogPresenter.h"

#include "platform/desktop/Fonts.h"
#include "platform/tasks/TaskCompletionSource.h"

#include <QBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace Platform::Desktop {

PhoneDialog::PhoneDialog(QWidget* parent, const std::string& title, const std::string& message,
                         std::vector<Choice> choices, bool stacked)
    : QDialog(parent) {
    setWindowTitle(ToQString(title));
    setModal(true);
    setMinimumWidth(270);
    auto* layout = new QVBoxLayout(this);
    if (!title.empty()) {
        auto* heading = new QLabel(ToQString(title), this);
        QFont font = heading->font();
        font.setBold(true);
        heading->setFont(font);
        heading->setAlignment(Qt::AlignCenter);
        heading->setWordWrap(true);
        layout->addWidget(heading);
    }
    if (!message.empty()) {
        auto* text = new QLabel(ToQString(message), this);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    QBoxLayout* row = stacked ? static_cast<QBoxLayout*>(new QVBoxLayout) : new QHBoxLayout;
    layout->addLayout(row);
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = new QPushButton(ToQString(choices[i].Text), this);
        button->setObjectName(ToQString(choices[i].Text));
        button->setAutoDefault(false);
        if (choices[i].Kind == Role::Destructive) {
            QPalette palette = button->palette();
            palette.setColor(QPalette::ButtonText, QColor(255, 59, 48));
            button->setPalette(palette);
        }
        if (choices[i].Kind == Role::Cancel) {
            QFont font = button->font();
            font.setBold(true);
            button->setFont(font);
        }
        row->addWidget(button);
        buttons_.push_back(button);
        // Results count from 1: reject() (Escape, closing the window) finishes with 0.
        connect(button, &QPushButton::clicked, this, [this, i] { done(static_cast<int>(i) + 1); });
    }
    connect(this, &QDialog::finished, this, [this](int result) {
        if (Answered) {
            auto answered = std::move(Answered);
            answered(result - 1);
        }
    });
}

QPushButton* PhoneDialog::ButtonFor(const std::string& text) const {
    for (auto* button : buttons_)
        if (button->objectName() == ToQString(text))
            return button;
    return nullptr;
}

QtDialogPresenter::QtDialogPresenter(std::function<QWidget*()> window) : window_(std::move(window)) {}

QtDialogPresenter::~QtDialogPresenter() {
    for (auto& waiting : waiting_)
        waiting.Cancel();
    waiting_.clear();
    if (current_) {
        current_->reject();
        delete current_.data();
    }
}

Task<bool> QtDialogPresenter::ShowAlert(Forms::AlertRequest request) {
    TaskCompletionSource<bool> answer;
    Enqueue([answer]() mutable { answer.TrySetCanceled(); },
            [this, request = std::move(request), answer]() mutable -> PhoneDialog* {
        std::vector<PhoneDialog::Choice> choices{{request.Cancel, PhoneDialog::Role::Cancel}};
        if (request.Accept)
            choices.push_back({*request.Accept, PhoneDialog::Role::Plain});
        auto* dialog = new PhoneDialog(window_ ? window_() : nullptr, request.Title, request.Message,
                                       std::move(choices), false);
        // The cancel button, Escape and closing all say no.
        dialog->Answered = [answer](int index) mutable { answer.TrySetResult(index == 1); };
        return dialog;
    });
    return answer.GetTask();
}

Task<Forms::ActionSheetResult> QtDialogPresenter::ShowActionSheet(Forms::ActionSheetRequest request) {
    TaskCompletionSource<Forms::ActionSheetResult> answer;
    Enqueue([answer]() mutable { answer.TrySetCanceled(); },
            [this, request = std::move(request), answer]() mutable -> PhoneDialog* {
        std::vector<PhoneDialog::Choice> choices;
        for (const auto& button : request.Buttons)
            choices.push_back({button, PhoneDialog::Role::Plain});
        const int listed = static_cast<int>(choices.size());
        if (request.Destruction)
            choices.push_back({*request.Destruction, PhoneDialog::Role::Destructive});
        const int destruction = request.Destruction ? listed : -2;
        if (request.Cancel)
            choices.push_back({*request.Cancel, PhoneDialog::Role::Cancel});
        const int cancel = request.Cancel ? static_cast<int>(choices.size()) - 1 : -2;
        auto* dialog = new PhoneDialog(window_ ? window_() : nullptr, request.Title, request.Message.value_or(""),
                                       std::move(choices), true);
        dialog->Answered = [answer, listed, destruction, cancel](int index) mutable {
            if (index >= 0 && index < listed)
                answer.TrySetResult(Forms::ActionSheetResult::Button(index));
            else if (index >= 0 && index == destruction)
                answer.TrySetResult(Forms::ActionSheetResult::Destructed());
            else if (index >= 0 && index == cancel)
                answer.TrySetResult(Forms::ActionSheetResult::Canceled());
            else
                answer.TrySetResult(Forms::ActionSheetResult::Dismissed());
        };
        return dialog;
    });
    return answer.GetTask();
}

void QtDialogPresenter::Enqueue(std::function<void()> cancel, std::function<PhoneDialog*()> show) {
    waiting_.push_back({std::move(show), std::move(cancel)});
    ShowNext();
}

void QtDialogPresenter::ShowNext() {
    if (current_ || waiting_.empty())
        return;
    auto waiting = std::move(waiting_.front());
    waiting_.pop_front();
    PhoneDialog* dialog = waiting.Show();
    current_ = dialog;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QDialog::finished, dialog, [this, dialog] {
        if (current_ == dialog)
            current_ = nullptr;
        ShowNext();
    });
    dialog->open();
}

} // namespace Platform::Desktop
