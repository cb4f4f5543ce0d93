#pragma once

#include "screens/MenuPageBase.h"

#include "platform/tasks/FireAndForget.h"

// The primary area's menu: it greets the signed-in user, opens the item list and the overview, takes a photo
// and uploads it to the KVAR server (a busy overlay covers the page while the photo is scaled and sent), logs
// out after a confirmation, and goes back to the hub.
class PrimaryMenuPage : public MenuPageBase {
public:
    PrimaryMenuPage();

    void OnItemsClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnOverviewClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnTakePhotoClicked(Platform::Forms::BindableObject& sender,
                                               const Platform::Forms::EventArgs& args);

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
};
