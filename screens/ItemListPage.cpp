#include "screens/ItemListPage.h"

#include "app/RuntimeMarkup.h"
#include "app/Texts.h"
#include "screens/ItemDetailPage.h"
#include "flows/ScreenSupport.h"
#include "services/ItemService.h"
#include "services/PrimaryApiClient.h"
#include "views/DetailGridView.h"
#include "views/PageHeaderView.h"

#include "platform/core/Log.h"
#include "platform/forms/Button.h"
#include "platform/forms/Device.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/ScrollView.h"
#include "platform/tasks/FireAndForget.h"

#include <optional>
#include <vector>

using namespace Platform::Forms;
using KVAR::ApiModels::ItemRecord;
using Platform::Forget;
using Platform::Task;

ItemListPage::ItemListPage() {
    BuildTree(*this, Handlers(), &ItemListPage::BuildElementTree);
    PageGrid = FindNamedElement<Grid>(*this, Texts::ItemListPageGridName);
    ItemRows = FindNamedElement<StackLayout>(*this, Texts::ItemRowsName);
}

MarkupHandlers ItemListPage::Handlers() {
    MarkupHandlers handlers;
    handlers.Add("OnBackClicked", *this, &ItemListPage::OnBackClicked);
    return handlers;
}

void ItemListPage::BuildElementTree(const MarkupHandlers& handlers) {
    NavigationPage::SetHasNavigationBar(*this, false);

    auto grid = Named(ScreenSupport::PageGrid({Texts::HeaderRowHeight, Texts::MainColumnWidth, Texts::ButtonRowHeight},
                                              {Texts::MainColumnWidth}),
                      Texts::ItemListPageGridName);

    auto header = std::make_shared<PageHeaderView>();
    header->SetTitle(Texts::ItemListTitle);
    grid->Add(header, 0, 0);

    auto rows = Named(std::make_shared<StackLayout>(), Texts::ItemRowsName);
    rows->SetSpacing(10);
    auto scroll = std::make_shared<ScrollView>();
    scroll->SetMargin(Thickness(0, 5, 0, 15));
    scroll->SetContent(rows);
    grid->Add(scroll, 0, 1);

    ScreenSupport::AddButton(*grid, handlers,
                             {.Text = Texts::BackText, .Style = Texts::ButtonStyleGrey, .Handler = "OnBackClicked", .Row = 2});

    SetContent(grid);
}

void ItemListPage::OnAppearing() {
    Forget(Task<>::Run([page = SharedThis<ItemListPage>()] { return page->LoadItemsAsync(); }));
}

void ItemListPage::OnBackClicked(BindableObject&, const EventArgs&) { Forget(Navigation().PopAsync()); }

Task<> ItemListPage::LoadItemsAsync() {
    try {
        const auto reachable = PrimaryApiClient::IsServerReachableAsync();
        if (!co_await reachable)
            co_return;
        // The fetch's task keeps its own list: it is let go before the rows are made from this copy.
        std::optional<std::vector<ItemRecord>> items;
        {
            const auto fetching = ItemService::GetItemsAsync();
            items = co_await fetching;
        }
        if (!items)
            co_return;
        std::vector<std::shared_ptr<ItemRecord>> rows;
        rows.reserve(items->size());
        for (auto& item : *items)
            rows.push_back(std::make_shared<ItemRecord>(std::move(item)));
        // One action, so that the rows shown are always one whole list.
        Device::BeginInvokeOnMainThread([page = SharedThis<ItemListPage>(), rows = std::move(rows)] {
            page->ItemRows->Children().Clear();
            for (const auto& item : rows)
                page->AddItemRow(item);
        });
    } catch (const std::exception& error) {
        // The rows stay as they are; the user sees nothing of a failed refresh.
        Platform::Log::WriteLine(error);
    }
}

void ItemListPage::AddItemRow(std::shared_ptr<ItemRecord> item) {
    auto row = std::make_shared<DetailGridView>();
    row->SetItem(item);
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->SetNumberOfTapsRequired(1);
    // The row belongs to the page: it holds the page weakly, so that the two do not keep each other alive.
    tap->Tapped.Subscribe([page = std::weak_ptr(SharedThis<ItemListPage>()), item](BindableObject&,
                                                                                   const TappedEventArgs&) {
        if (auto alive = page.lock())
            alive->OpenItem(item);
    });
    row->GestureRecognizers().Add(tap);
    ItemRows->Children().Add(row);
}

void ItemListPage::OpenItem(std::shared_ptr<ItemRecord> item) {
    auto detail = std::make_shared<ItemDetailPage>();
    detail->SetItem(std::move(item));
    Forget(Navigation().PushAsync(detail));
}
