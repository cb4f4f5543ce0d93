#pragma once

#include "contracts/kvar/ItemRecord.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Grid.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/media/MediaPicker.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"

#include <mutex>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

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
    // How long a photo's data may take to arrive before the capture counts as failed.
    static constexpr std::chrono::seconds PhotoDataTimeout{3};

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

    // The photo's way from the camera's bytes to the server: written to a file of the folder named after the
    // item and the time, scaled in place, uploaded with the values of the chosen entry. True when the server
    // took it, false when the upload failed; a failure before the upload throws.
    static Platform::Task<bool> SaveScaleAndUploadAsync(std::vector<std::uint8_t> photo,
                                                        std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                        std::int32_t itemId, KVAR::ApiModels::KvarRecord04 entry,
                                                        std::string chosenText);

    void ShowBusyOverlay();
    void OnPhotoUploaded();
    void OnPhotoUploadFailed();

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
    static Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> ContinueAfterCapture(
        std::shared_ptr<ItemDetailPage> page, Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> photo,
        std::shared_ptr<Platform::Storage::StorageFolder> folder, PhotoChoice choice);
    static Platform::Task<> SaveAndUploadPhotoAsync(std::shared_ptr<ItemDetailPage> page,
                                                    std::vector<std::uint8_t> photo,
                                                    std::shared_ptr<Platform::Storage::StorageFolder> folder,
                                                    PhotoChoice choice);

    // One pointer that the UI thread and workers read and replace as a whole.
    // NOTE: a mutex, not std::atomic<std::shared_ptr>: libstdc++ 12 guards that one with a lock bit inside the
    // pointer that ThreadSanitizer cannot see, so every use would be reported as a race.
    template <class T>
    class SharedSlot {
    public:
        std::shared_ptr<T> Load() const {
            std::lock_guard lock(mutex_);
            return value_;
        }
        void Store(std::shared_ptr<T> value) {
            std::lock_guard lock(mutex_);
            value_.swap(value);
        }
        // Stores the value only when the slot is empty; true when it did.
        bool StoreIfEmpty(std::shared_ptr<T> value) {
            std::lock_guard lock(mutex_);
            if (value_)
                return false;
            value_ = std::move(value);
            return true;
        }

    private:
        mutable std::mutex mutex_;
        std::shared_ptr<T> value_;
    };

    // NOTE: the item and the picker are shared by the UI thread and the workers of the reload and of the
    // photo; each is replaced as a whole and never changed in place by a worker.
    SharedSlot<KVAR::ApiModels::ItemRecord> item_;
    SharedSlot<Platform::Media::IMediaPicker> photoPicker_;
};
