#pragma once

#include "views/BusyOverlayView.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/Label.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>

// The primary area's menu: it greets the signed-in user, opens the item list and the overview, takes a photo
// and uploads it to the KVAR server (a busy overlay covers the page while the photo is scaled and sent), logs
// out after a confirmation, and goes back to the hub.
class PrimaryMenuPage : public Platform::Forms::ContentPage {
public:
    PrimaryMenuPage();

    std::shared_ptr<Platform::Forms::Label> UserLabel;
    std::shared_ptr<BusyOverlayView> BusyOverlay;

    void OnItemsClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnOverviewClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnTakePhotoClicked(Platform::Forms::BindableObject& sender,
                                               const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnLogoutClicked(Platform::Forms::BindableObject& sender,
                                            const Platform::Forms::EventArgs& args);
    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

protected:
    // The greeting, from the user text stored at this moment.
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    // Steps 7 of the photo flow: scale and upload under the overlay; the outcome is posted to the UI thread.
    Platform::Task<> ScaleAndUpload(std::string destination);
};
