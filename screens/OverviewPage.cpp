#include "screens/OverviewPage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "app/Theme.h"
#include "flows/ScreenSupport.h"
#include "screens/RequestFormPage.h"
#include "services/PeriodService.h"
#include "views/PageHeaderView.h"
#include "views/PeriodRowView.h"
#include "views/QuantityRowView.h"

#include "platform/core/Log.h"
#include "platform/forms/Button.h"
#include "platform/forms/Device.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/tasks/FireAndForget.h"

#include <exception>
#include <string>

using namespace Platform::Forms;
using Platform::Forget;
using Platform::Task;

OverviewPage::OverviewPage() {
    BuildTree(*this, Handlers(), &OverviewPage::BuildElementTree);
    MainGrid = FindNamedElement<Grid>(*this, Texts::OverviewMainGridName);
    QuantityList = FindNamedElement<StackLayout>(*this, Texts::QuantityListName);
    PeriodList = FindNamedElement<StackLayout>(*this, Texts::PeriodListName);
}

MarkupHandlers OverviewPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnBackClicked", *this, &OverviewPage::OnBackClicked)
        .Add("OnNewRequestClicked", *this, &OverviewPage::OnNewRequestClicked);
    return handlers;
}

void OverviewPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(std::make_shared<Grid>(), Texts::OverviewMainGridName);
    grid->SetBackgroundColor(Theme::Colour(Texts::NamedWhite));
    Theme::SetZeroSpacing(*grid);
    Theme::AddRows(*grid, {Texts::HeaderRowHeight, Texts::HeaderRowHeight, Texts::MainColumnWidth,
                           Texts::ButtonRowHeight});
    Theme::AddColumns(*grid, {Texts::MainColumnWidth, Texts::MainColumnWidth});

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::OverviewTitle);
    grid->Add(header, 0, 0, 2);

    auto quantities = Named(std::make_shared<StackLayout>(), Texts::QuantityListName);
    quantities->SetMargin(Thickness(0, 5, 0, 15));
    grid->Add(quantities, 0, 1, 2);

    auto scroll = std::make_shared<ScrollView>();
    scroll->SetMargin(Thickness(0, 5, 0, 15));
    scroll->SetContent(Named(std::make_shared<StackLayout>(), Texts::PeriodListName));
    grid->Add(scroll, 0, 2, 2);

    using ScreenSupport::AddButton;
    AddButton(*grid, handlers,
              {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = 3, .Column = 0});
    AddButton(*grid, handlers,
              {.Text = Texts::NewRequestText, .Style = Texts::ButtonStyleLight, .Handler = "OnNewRequestClicked", .Row = 3, .Column = 1});

    SetContent(grid);
}

void OverviewPage::OnAppearing() {
    if (IsLoading.exchange(true))
        return;
    QuantityList->Children().Clear();
    PeriodList->Children().Clear();
    // The load holds the page: the rows of a load still running when the page is popped go to its lists.
    Forget(Task<>::Run([page = SharedThis<OverviewPage>()] { return page->LoadListsAsync(); }));
}

Task<> OverviewPage::LoadListsAsync() {
    const auto page = SharedThis<OverviewPage>();
    try {
        const auto pause = Task<>::Delay(200);
        co_await pause;
        const auto quantitiesTask = PeriodService::GetQuantitiesAsync();
        const auto quantities = co_await quantitiesTask;
        Device::BeginInvokeOnMainThread([page] { page->AddQuantityRow(); });
        if (!quantities)
            co_return;
        for (const auto& quantity : *quantities) {
            // Built and filled here, before any shown layout holds it; only the append is the UI thread's.
            auto row = std::make_shared<QuantityRowView>();
            row->SetItem(std::make_shared<KVAR::ApiModels::KvarRecord07>(quantity));
            Device::BeginInvokeOnMainThread([page, row] { page->QuantityList->Children().Add(row); });
        }
        const auto periodsTask = PeriodService::GetPeriodsAsync();
        const auto periods = co_await periodsTask;
        if (!periods)
            co_return;
        for (const auto& period : *periods) {
            auto row = std::make_shared<PeriodRowView>();
            row->SetItem(std::make_shared<KVAR::ApiModels::PeriodRequest>(period));
            Device::BeginInvokeOnMainThread([page, row] { page->PeriodList->Children().Add(row); });
        }
        IsLoading = false;
    } catch (const std::exception& error) {
        // Loading stays set: this page loads nothing more; the next overview the menu opens starts afresh.
        Platform::Log::WriteLine(std::string("The overview's lists were not loaded: ") + error.what());
    }
}

void OverviewPage::AddQuantityRow() { QuantityList->Children().Add(std::make_shared<QuantityRowView>()); }

void OverviewPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopAsync()); }

void OverviewPage::OnNewRequestClicked(BindableObject&, const EventArgs&) {
    Forget(Navigation().PushAsync(std::make_shared<RequestFormPage>()));
}
