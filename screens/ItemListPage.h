#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/Task.h"

#include <memory>

// The items of the primary area, one summary row per item. Each time the page shows it fetches the list in the
// background and rebuilds its rows from it; a tap on a row opens that item's detail page. A server that cannot
// be reached, or a list that does not come, leaves the rows as they are and says nothing.
class ItemListPage : public Platform::Forms::ContentPage {
public:
    ItemListPage();

    std::shared_ptr<Platform::Forms::Grid> PageGrid;
    std::shared_ptr<Platform::Forms::StackLayout> ItemRows;

    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // On a worker: the reachability check, the list, then one post that clears the rows and adds the new ones.
    Platform::Task<> LoadItemsAsync();
    // Builds and appends one row; on the UI thread only.
    void AddItemRow(std::shared_ptr<KVAR::ApiModels::ItemRecord> item);

protected:
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    void OpenItem(std::shared_ptr<KVAR::ApiModels::ItemRecord> item);
};
