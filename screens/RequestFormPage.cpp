#include "screens/RequestFormPage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/ScreenSupport.h"
#include "services/PeriodService.h"
#include "views/PageHeaderView.h"
#include "views/ViewSupport.h"

#include "platform/core/Culture.h"
#include "platform/core/Decimal.h"
#include "platform/core/Log.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Device.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"

#include <exception>
#include <stdexcept>

using namespace Platform::Forms;
using Platform::FireAndForget;
using Platform::Forget;
using Platform::Task;


RequestFormPage::RequestFormPage() {
    BuildTree(*this, Handlers(), &RequestFormPage::BuildElementTree);
    MainGrid = FindNamedElement<Grid>(*this, Texts::RequestFormMainGridName);
    StartDateField = FindNamedElement<DateFieldView>(*this, Texts::StartDateFieldName);
    EndDateField = FindNamedElement<DateFieldView>(*this, Texts::EndDateFieldName);
    AmountField = FindNamedElement<TextFieldView>(*this, Texts::AmountFieldName);
    RemarkField = FindNamedElement<InputFieldView>(*this, Texts::RemarkFieldName);
}

MarkupHandlers RequestFormPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnBackClicked", *this, &RequestFormPage::OnBackClicked)
        .Add("OnSubmitClicked", *this, &RequestFormPage::OnSubmitClicked);
    return handlers;
}

void RequestFormPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(std::make_shared<Grid>(), Texts::RequestFormMainGridName);
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight});
    Theme::AddColumns(*grid, {Texts::MainColumnWidth, Texts::MainColumnWidth});

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::RequestFormTitle);
    grid->Add(header, 0, 0, 2);

    auto fields = std::make_shared<StackLayout>();
    auto intro = ViewSupport::MakeLabel(Texts::LabelStyleCaption, Texts::RequestFormIntroText);
    intro->SetHorizontalTextAlignment(Theme::Centred());
    intro->SetMargin(Thickness(0, 0, 0, 20));
    fields->Children().Add(intro);

    auto field = [&]<class V>(std::shared_ptr<V> view, const char* name, const char* caption) {
        view->SetLabel(caption);
        fields->Children().Add(Named(std::move(view), name));
    };
    field(std::make_shared<DateFieldView>(), Texts::StartDateFieldName, Texts::StartDateCaption);
    field(std::make_shared<DateFieldView>(), Texts::EndDateFieldName, Texts::EndDateCaption);
    field(std::make_shared<TextFieldView>(), Texts::AmountFieldName, Texts::AmountCaption);
    field(std::make_shared<InputFieldView>(), Texts::RemarkFieldName, Texts::RemarkCaption);

    auto scroll = std::make_shared<ScrollView>();
    scroll->SetMargin(Thickness(5, 5, 5, 15));
    scroll->SetContent(fields);
    grid->Add(scroll, 0, 1, 2);

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = 2, .Column = 0});
    AddButton(*grid, handlers,
              {.Text = Texts::SubmitText, .Style = Texts::ButtonStyleLight, .Handler = "OnSubmitClicked", .Row = 2, .Column = 1});

    SetContent(grid);
}

void RequestFormPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopAsync()); }

FireAndForget RequestFormPage::OnSubmitClicked(BindableObject&, const EventArgs&) {
    const auto confirmation =
        ScreenSupport::ConfirmOnMainPageAsync(Texts::ConfirmationTitle, Texts::SubmitQuestion, Texts::YesText, Texts::NoText);
    if (!co_await confirmation)
        co_return;
    FormValues values{StartDateField->Date(), EndDateField->Date(), AmountField->Text(), RemarkField->Text()};
    const auto submission = Task<>::Run([page = SharedThis<RequestFormPage>(), values = std::move(values)] {
        return page->SubmitRequestAsync(values);
    });
    co_await submission;
}

Task<> RequestFormPage::SubmitRequestAsync(FormValues values) {
    KVAR::ApiModels::PeriodRequest request;
    request.End = values.End;
    request.Start = values.Start;
    Outcome outcome = Outcome::BadAmount;
    // The standard number style of the current culture; the decimal keeps the scale the user typed.
    if (Platform::Decimal::TryParse(values.Amount, *Platform::Culture::Current(), request.Amount)) {
        request.Text = values.Remark;
        try {
            const auto submission = PeriodService::SubmitPeriodAsync(std::move(request));
            outcome = co_await submission ? Outcome::Submitted : Outcome::Refused;
        } catch (const std::exception& error) {
            Platform::Log::WriteLine(std::string("The period request was not sent: ") + error.what());
            outcome = Outcome::NotSent;
        }
    }
    Device::BeginInvokeOnMainThread([page = SharedThis<RequestFormPage>(), outcome] { page->ShowOutcome(outcome); });
}

FireAndForget RequestFormPage::ShowOutcome(Outcome outcome) {
    if (outcome == Outcome::Submitted) {
        // Only while the form is still on its stack: when a second confirmed tap also succeeds, or the user
        // went back while the request was on its way, the form has gone already and has nothing to pop.
        const auto pop = ScreenSupport::PopIfStillShown(*this);
        co_await pop;
        co_return;
    }
    const char* title = outcome == Outcome::BadAmount ? Texts::AmountInvalidTitle : Texts::SubmitFailureTitle;
    const char* message = outcome == Outcome::BadAmount ? Texts::AmountInvalidMessage
                          : outcome == Outcome::NotSent ? Texts::SubmitErrorMessage
                                                        : Texts::SubmitFailureMessage;
    const auto alert = ScreenSupport::AlertOnMainPageAsync(title, message, Texts::OkText);
    co_await alert;
}
