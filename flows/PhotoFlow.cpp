#include "flows/PhotoFlow.h"

#include "app/ImageScaler.h"
#include "app/StreamHelper.h"
#include "app/Texts.h"
#include "flows/ScreenSupport.h"
#include "services/ApiConstants.h"

#include "platform/core/DateTime.h"
#include "platform/core/Log.h"
#include "platform/forms/DependencyService.h"
#include "platform/forms/Device.h"
#include "platform/forms/Page.h"
#include "platform/media/MediaCapture.h"
#include "platform/storage/FileStream.h"
#include "platform/storage/StorageFile.h"
#include "platform/tasks/FireAndForget.h"

#include <stdexcept>

using Platform::Forms::Device;
using Platform::Task;

namespace PhotoFlow {
namespace {

void ShowOverlay(const Upload& upload) {
    if (upload.Overlay)
        Device::BeginInvokeOnMainThread([overlay = upload.Overlay] { overlay->SetIsVisible(true); });
}

// The end of a photo's work, in one step on the UI thread: the overlay hidden, then the result alert when the
// photo was sent (true or false). The overlay is moved into the step, so that a page that has gone meanwhile ends
// on the UI thread.
void Finish(Upload& upload, std::optional<bool> sent) {
    Device::BeginInvokeOnMainThread([overlay = std::move(upload.Overlay), result = upload.Result, sent] {
        if (overlay)
            overlay->SetIsVisible(false);
        if (sent && result)
            ScreenSupport::AlertOnMainPage(result->Title, *sent ? result->Success : result->Failure, Texts::OkText);
    });
}

// The error policy of every photo's work: logged, the overlay hidden, nothing else shown.
void Fail(Upload& upload, const std::exception& error) {
    Platform::Log::WriteLine(std::string("The photo was not sent: ") + error.what());
    Finish(upload, std::nullopt);
}

IImageScaler& Scaler() {
    auto scaler = Platform::Forms::DependencyService::Get<IImageScaler>();
    if (!scaler)
        throw std::logic_error("no photo scaler is registered");
    return *scaler;
}

// The data may arrive after the file: looked at again (a new stream each time) until it is there, for a while.
Task<bool> DataArrivesAsync(const Platform::Media::MediaFile& photo) {
    const auto deadline = std::chrono::steady_clock::now() + PhotoDataPatience;
    while (photo.GetStream()->Length() == 0) {
        if (std::chrono::steady_clock::now() >= deadline)
            co_return false;
        const auto pause = Task<>::Delay(PhotoDataLook);
        co_await pause;
    }
    co_return true;
}

} // namespace

std::string PhotoName(std::string_view firstPiece, std::string_view separator) {
    return ScreenSupport::FileNamePiece(firstPiece) + std::string(separator) +
           Platform::DateTime::Now().ToString(Texts::PhotoTimeFormat) + Texts::PhotoFileSuffix;
}

Task<bool> CameraReadyAsync(CameraAlert alert) {
    auto& media = Platform::Media::MediaCapture::Current();
    const auto initialising = media.Initialize();
    (void)co_await initialising;
    if (media.IsCameraAvailable() && media.IsTakePhotoSupported())
        co_return true;
    if (alert.On) {
        const auto shown = alert.On->DisplayAlert(Texts::CameraUnavailableTitle, std::string(alert.Message),
                                                  std::string(alert.Button));
        co_await shown;
    } else {
        const auto shown = ScreenSupport::AlertOnMainPageAsync(Texts::CameraUnavailableTitle, alert.Message, alert.Button);
        co_await shown;
    }
    co_return false;
}

Task<bool> ContinueAfterCaptureAsync(Task<std::shared_ptr<Platform::Media::MediaFile>> taken, Upload upload) {
    if (!taken.IsCompletedSuccessfully() || !taken.Result())
        co_return false;
    // The overlay first: the page is busy from the moment the photo has come, also while its data is awaited.
    ShowOverlay(upload);
    try {
        const auto photo = taken.Result();
        const auto arriving = DataArrivesAsync(*photo);
        if (!co_await arriving)
            throw std::runtime_error("the photo's data did not come");
        auto bytes = StreamHelper::ReadAllBytes(*photo->GetStream());
        Platform::Forget(Task<>::Run([bytes = std::move(bytes), upload = std::move(upload)]() mutable {
            return SaveScaleAndSendAsync(std::move(bytes), std::move(upload));
        }));
        co_return true;
    } catch (const std::exception& error) {
        Fail(upload, error);
    }
    co_return false;
}

Task<bool> SaveScaleAndSendAsync(std::vector<std::uint8_t> photo, Upload upload) {
    std::string path;
    try {
        const auto creating =
            upload.Folder->CreateFileAsync(upload.FileName, Platform::Storage::CreationCollisionOption::ReplaceExisting);
        const auto file = co_await creating;
        const auto opening = file->OpenAsync(Platform::Storage::FileAccess::ReadAndWrite);
        const auto stream = co_await opening;
        stream->SetPosition(0);
        stream->Write(photo);
        stream->Close();
        std::vector<std::uint8_t>().swap(photo);
        path = upload.Folder->Path() + std::string(ApiConstants::PathSeparator) + upload.FileName;
    } catch (const std::exception& error) {
        Fail(upload, error);
        co_return false;
    }
    const auto sending = ScaleAndSendAsync(std::move(path), std::move(upload));
    co_return co_await sending;
}

Task<bool> ScaleAndSendAsync(std::string path, Upload upload) {
    ShowOverlay(upload);
    bool sent = false;
    try {
        (void)Scaler().ScaleAndRotate(path);
        const auto sending = upload.Send(path);
        sent = co_await sending;
    } catch (const std::exception& error) {
        Fail(upload, error);
        co_return false;
    }
    Finish(upload, sent);
    co_return sent;
}

} // namespace PhotoFlow
