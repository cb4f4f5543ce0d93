#pragma once

#include "views/BusyOverlayView.h"

#include "platform/forms/Forward.h"
#include "platform/media/MediaFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The one way a photo goes from the camera to a server, for every page that takes one. A page passes only what
// its own flow fixes: the camera's sizes and quality, the folder, the name's first piece, its upload and its
// texts, where its alerts go, and which thread runs the work.
namespace PhotoFlow {

// <first piece through ScreenSupport::FileNamePiece><separator><local time in PhotoTimeFormat><PhotoFileSuffix>.
std::string PhotoName(std::string_view firstPiece, std::string_view separator);

// The camera check: true when the device can take a photo; otherwise the camera-unavailable alert on `alertOn`
// (a page, or the main page when null) is awaited and the answer is false.
struct CameraAlert {
    std::shared_ptr<Platform::Forms::Page> On{};
    std::string_view Message{};
    std::string_view Button{};
};
Platform::Task<bool> CameraReadyAsync(CameraAlert alert);

// How long a taken photo may stay without data before it counts as a failed capture, and how often it is
// looked at meanwhile.
inline constexpr std::chrono::milliseconds PhotoDataPatience{3000};
inline constexpr std::chrono::milliseconds PhotoDataLook{50};

// What happens to a photo once the camera has given it.
struct Upload {
    // Covers the page from the moment the photo has come until its work has ended; shown and hidden on the UI
    // thread.
    std::shared_ptr<BusyOverlayView> Overlay{};
    std::shared_ptr<Platform::Storage::StorageFolder> Folder{};
    std::string FileName{};
    // Sends the written and scaled file; true when the server took it. The page's own call and URL parts.
    std::function<Platform::Task<bool>(std::string path)> Send{};
    // The outcome's information alert on the main page (not awaited), or none.
    struct ResultAlert {
        std::string_view Title{};
        std::string_view Success{};
        std::string_view Failure{};
    };
    std::optional<ResultAlert> Result{};
};

// The continuation of a photo task, on a worker: a failed or cancelled capture shows nothing; otherwise the
// overlay goes up at once, the photo's data is awaited (PhotoDataPatience at most), read, and saved, scaled and
// sent on another worker, not awaited. True when the photo's bytes were handed on.
Platform::Task<bool> ContinueAfterCaptureAsync(Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> taken,
                                               Upload upload);

// Writes the bytes into the folder under the file name, then as ScaleAndSendAsync.
Platform::Task<bool> SaveScaleAndSendAsync(std::vector<std::uint8_t> photo, Upload upload);

// Shows the overlay, scales the file in place and sends it; the outcome is posted to the UI thread: the overlay
// hidden, then the result alert. Runs on the thread that calls it.
//
// One error policy for all of it: a failure is logged and hides the overlay, and nothing else is shown.
// True when the server took the photo.
Platform::Task<bool> ScaleAndSendAsync(std::string path, Upload upload);

} // namespace PhotoFlow
