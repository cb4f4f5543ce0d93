#pragma once

#include "views/BusyOverlayView.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/Label.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>

// What the two area menus share: the greeting of the signed-in user, refreshed each time the menu shows; the
// logout, which after a confirmation clears the login values and the area marker, saves and leaves; the back
// button; and the busy overlay over the page grid that their photo flows show.
class MenuPageBase : public Platform::Forms::ContentPage {
public:
    std::shared_ptr<Platform::Forms::Label> UserLabel;
    std::shared_ptr<BusyOverlayView> BusyOverlay;

    Platform::FireAndForget OnLogoutClicked(Platform::Forms::BindableObject& sender,
                                            const Platform::Forms::EventArgs& args);
    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

protected:
    // The markup names of the menu's greeting label and busy overlay.
    struct Names {
        const char* UserLabel;
        const char* BusyOverlay;
    };
    explicit MenuPageBase(Names names) : names_(names) {}

    // The handlers of the base, for the derived menu's own list.
    Platform::Forms::MarkupHandlers Handlers();
    // The greeting label as the tree puts it in row 1.
    std::shared_ptr<Platform::Forms::Label> MakeGreetingLabel() const;
    // The logout button in firstRow and the back button in the row under it, wired to the base's handlers.
    static void AddLogoutAndBack(Platform::Forms::Grid& grid, const Platform::Forms::MarkupHandlers& handlers,
                                 int firstRow);
    // The page's content: the grid under the busy overlay.
    void SetContentUnderOverlay(std::shared_ptr<Platform::Forms::Grid> grid);
    // Looks up the greeting label and the busy overlay once the tree is built.
    void FindMenuElements();

    // The greeting, from the user text stored at this moment; the placeholder without one.
    void OnAppearing() override;

private:
    Names names_;
};
