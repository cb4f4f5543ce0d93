#pragma once

#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/Task.h"

#include <atomic>
#include <memory>

// The primary area's overview: the quantity list under its heading row and the period list, both loaded from
// the server on a worker each time the page appears (unless a load still runs, or an earlier load of this
// page failed). From here the user opens the request form or goes back.
class OverviewPage : public Platform::Forms::ContentPage {
public:
    OverviewPage();

    std::shared_ptr<Platform::Forms::Grid> MainGrid;
    std::shared_ptr<Platform::Forms::StackLayout> QuantityList;
    std::shared_ptr<Platform::Forms::StackLayout> PeriodList;

    // NOTE: the UI thread tests and sets it on appearing, the worker clears it at the end of a load that ran
    // to its end; a failed load leaves it set for the rest of the page's life. One atomic flag, no lock.
    std::atomic<bool> IsLoading{false};

    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnNewRequestClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // Runs on a worker; every change of the two lists is posted to the UI thread, in order. An error ends the
    // load where it happened and goes to the diagnostic log; the user sees no alert.
    Platform::Task<> LoadListsAsync();
    // Appends the heading row (a quantity row that never gets a record). UI thread.
    void AddQuantityRow();

protected:
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
};
