#pragma once

#include "views/FormFieldViews.h"

#include "platform/core/DateTime.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"

#include <memory>
#include <string>

// The request form of the primary area: a period, an amount and a remark, submitted after a confirmation. On
// success the form closes (the overview beneath reloads); otherwise an alert says why and every value stays.
class RequestFormPage : public Platform::Forms::ContentPage {
public:
    RequestFormPage();

    std::shared_ptr<Platform::Forms::Grid> MainGrid;
    std::shared_ptr<DateFieldView> StartDateField;
    std::shared_ptr<DateFieldView> EndDateField;
    std::shared_ptr<TextFieldView> AmountField;
    std::shared_ptr<InputFieldView> RemarkField;

    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnSubmitClicked(Platform::Forms::BindableObject& sender,
                                            const Platform::Forms::EventArgs& args);

    // What the user entered, read on the UI thread before the worker starts: the worker never touches an
    // element, and the user may go on editing while the request is sent.
    struct FormValues {
        Platform::DateTime Start;
        Platform::DateTime End;
        std::string Amount;
        std::string Remark;
    };
    // Runs on a worker: builds the request from the values and submits it; the outcome is posted to the UI
    // thread (pop on success, an alert otherwise). An amount that is not a number sends nothing.
    Platform::Task<> SubmitRequestAsync(FormValues values);

private:
    enum class Outcome { Submitted, Refused, NotSent, BadAmount };

    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    Platform::FireAndForget ShowOutcome(Outcome outcome);
};
