#pragma once

#include "contracts/cargomind/RecordEntry.h"
#include "views/BusyOverlayView.h"

#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/media/MediaFile.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>
#include <optional>

// One record of the secondary menu's record list: the user takes a photo for it, sees it, and sends it to the
// Cargomind server; after a successful send, another photo or back to the menu.
class RecordDetailPage : public Platform::Forms::ContentPage {
public:
    RecordDetailPage();

    // Set by the menu before the push; without one the labels stay empty and nothing can be sent.
    std::optional<Cargomind::ApiModels::RecordEntry> Record;
    // The last photo taken; a cancelled capture keeps it.
    std::shared_ptr<Platform::Media::MediaFile> Photo;

    std::shared_ptr<Platform::Forms::Label> HeadingLabel;
    std::shared_ptr<Platform::Forms::Label> TextLabel;
    std::shared_ptr<Platform::Forms::Button> PhotoButton;
    std::shared_ptr<Platform::Forms::Image> PhotoPreview;
    std::shared_ptr<Platform::Forms::Button> SendButton;
    std::shared_ptr<Platform::Forms::Button> BackButton;
    std::shared_ptr<BusyOverlayView> BusyOverlay;

    // The photo button's and the send button's handlers start the flows and do not wait for them.
    void OnTakePhotoClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnSendClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnBackClicked(Platform::Forms::BindableObject& sender,
                                          const Platform::Forms::EventArgs& args);

    Platform::FireAndForget TakePhoto();
    Platform::FireAndForget SendPhoto();

protected:
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);

    std::shared_ptr<Platform::Forms::Grid> pageGrid_;
};
