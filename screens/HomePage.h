#pragma once

#include "platform/forms/ContentPage.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/markup/MarkupHandlers.h"

#include <memory>

// The app's start page and the root of its navigation page: a title and two image tiles, one per area. A tap on
// a tile refuses with an alert while the app is signed in to the other area, opens the area's menu when a login
// token is stored, and otherwise opens the area's login page and goes on to the menu once that page has gone
// with a token stored. The first tile opens the primary area, the second the secondary area.
class HomePage : public Platform::Forms::ContentPage {
public:
    HomePage();

    // The tile handlers.
    void OnPrimaryAreaTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnSecondaryAreaTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    // Attached to the Disappearing event of the login page that a tile pushes.
    void ContinueToPrimaryMenu(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void ContinueToSecondaryMenu(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // On a device with a bottom safe-area inset (a home indicator), the grey top row becomes 30 high.
    void AdjustForSafeArea();

    // The definition of the grid's first row.
    const std::shared_ptr<Platform::Forms::RowDefinition>& TopRow() const { return topRow_; }

protected:
    void OnAppearing() override;

private:
    enum class Area { Primary, Secondary };

    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    void OpenArea(Area area);
    void ContinueToMenu(Area area);

    std::shared_ptr<Platform::Forms::RowDefinition> topRow_;
    // The continuation to the menu, on the Disappearing of the login page opened last.
    Platform::Forms::ScopedSubscription loginContinuation_;
};
