#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/media/MediaPicker.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/SharedSlot.h"
#include "platform/tasks/Task.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform::Storage {
class StorageFolder;
}
class BusyOverlayView;
class DetailCardView;
class PageHeaderView;

// One item of the primary area: a card per entry, fetched afresh each time the page shows. Its buttons go
// back, take a photo for one of the entries and upload it with values of that entry, and send the item's
// action after a confirmation. Every dialog shows on the application's main page.
class ItemDetailPage : public Platform::Forms::ContentPage {
public:
    ItemDetailPage();

    // The item shown: set by the item list before the push, replaced by every reload (by nothing when the
    // server answers nothing). The reload's worker writes it while the UI thread reads it.
    std::shared_ptr<KVAR::ApiModels::ItemRecord> Item() const { return item_.Load(); }
    void SetItem(std::shared_ptr<KVAR::ApiModels::ItemRecord> value) { item_.Store(std::move(value)); }

    // The camera while a photo is under way, nothing otherwise; while it is set the photo button does nothing.
    std::shared_ptr<Platform::Media::IMediaPicker> PhotoPicker() const { return photoPicker_.Load(); }

    std::shared_ptr<Platform::Forms::Grid> PageGrid;
    std::shared_ptr<PageHeaderView> Header;
    std::shared_ptr<Platform::Forms::StackLayout> CardsLayout;
    std::shared_ptr<BusyOverlayView> BusyOverlay;

    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnSendClicked(Platform::Forms::BindableObject& sender,
                                          const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnTakePhotoClicked(Platform::Forms::BindableObject& sender,
                                               const Platform::Forms::EventArgs& args);

    // On a worker: fetches the item again, then posts the title and one card per entry, in entry order.
    Platform::Task<> ReloadItemAsync();
    void AddCard(std::shared_ptr<DetailCardView> card);

protected:
    void OnAppearing() override;

private:
    struct PhotoChoice {
        std::int32_t ItemId = 0;
        KVAR::ApiModels::KvarRecord04 Entry;
        std::string ChosenText;
    };

    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    // The continuation of the photo task, on a worker; lets go of the camera when it ends.
    static Platform::Task<> ContinueAfterCapture(std::shared_ptr<ItemDetailPage> page,
                                                 Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> photo,
                                                 std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                 PhotoChoice choice);

    // NOTE: the item and the picker are shared by the UI thread and the workers of the reload and of the
    // photo; each is replaced as a whole and never changed in place by a worker.
    Platform::SharedSlot<KVAR::ApiModels::ItemRecord> item_;
    Platform::SharedSlot<Platform::Media::IMediaPicker> photoPicker_;
};
