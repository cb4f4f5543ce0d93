#include "platform/desktop/DesktopCamera.h"

#include "platform/desktop/QtDialogPresenter.h"

#include "platform/media/CameraError.h"
#include "platform/media/FileRewrite.h"
#include "platform/tasks/Dispatcher.h"
#include "platform/tasks/TaskCompletionSource.h"

#include <QBuffer>
#include <QFileDialog>
#include <QImageReader>
#include <QPushButton>

namespace Platform::Desktop {
namespace {

constexpr const char* SamplePhotoChoice = "Sample photo";
constexpr const char* FileChoice = "Choose a JPEG file\u2026";
constexpr const char* CancelChoice = "Cancel";

} // namespace

DesktopCamera::DesktopCamera(std::function<QWidget*()> window, std::filesystem::path samples)
    : window_(std::move(window)), samples_(std::make_shared<Media::SamplePhotoSource>(std::move(samples))) {}

std::vector<std::uint8_t> DesktopCamera::ReadJpeg(const std::filesystem::path& file) {
    Media::ByteBuffer bytes;
    try {
        bytes = Media::ReadFileBytes(file);
    } catch (const std::exception& error) {
        throw Media::CameraError(std::string("capture failed: ") + error.what());
    }
    // A camera only ever gives JPEG: the start-of-image marker.
    if (bytes.size() < 3 || bytes[0] != 0xFF || bytes[1] != 0xD8 || bytes[2] != 0xFF)
        throw Media::CameraError("capture failed: " + file.filename().string() + " is no JPEG picture");
    return {bytes.begin(), bytes.end()};
}

Task<std::vector<std::uint8_t>> DesktopCamera::CaptureAsync() {
    TaskCompletionSource<std::vector<std::uint8_t>> capture;
    auto dispatcher = Dispatcher::Main();
    if (!dispatcher)
        return Task<std::vector<std::uint8_t>>::FromException(
            std::make_exception_ptr(Media::CameraError("the camera has no window to show in")));
    dispatcher->Post([this, capture] { Ask(capture); });
    return capture.GetTask();
}

void DesktopCamera::Ask(TaskCompletionSource<std::vector<std::uint8_t>> capture) {
    auto* dialog = new PhoneDialog(window_ ? window_() : nullptr, "Camera", "Take which photo?",
                                   {{SamplePhotoChoice, PhoneDialog::Role::Plain},
                                    {FileChoice, PhoneDialog::Role::Plain},
                                    {CancelChoice, PhoneDialog::Role::Cancel}},
                                   true);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->Answered = [this, capture](int index) mutable {
        if (index == 0) {
            // The sample photos are taken at once: their task has completed.
            try {
                capture.TrySetResult(samples_->CaptureAsync().Result());
            } catch (...) {
                capture.TrySetException(std::current_exception());
            }
            return;
        }
        if (index != 1) {
            capture.TrySetCanceled();
            return;
        }
        auto* chooser = new QFileDialog(window_ ? window_() : nullptr, "Choose a photo", QString(),
                                        "JPEG pictures (*.jpg *.jpeg *.JPG *.JPEG)");
        chooser->setAttribute(Qt::WA_DeleteOnClose);
        chooser->setFileMode(QFileDialog::ExistingFile);
        QObject::connect(chooser, &QFileDialog::finished, chooser, [chooser, capture](int result) mutable {
            const auto files = chooser->selectedFiles();
            if (result != QDialog::Accepted || files.isEmpty()) {
                capture.TrySetCanceled();
                return;
            }
            try {
                capture.TrySetResult(ReadJpeg(files.front().toStdString()));
            } catch (...) {
                capture.TrySetException(std::current_exception());
            }
        });
        chooser->open();
    };
    dialog->open();
}

std::optional<std::vector<std::uint8_t>> DesktopCamera::ViewfinderFrame() {
    auto file = PointedAt();
    if (!file)
        return samples_->ViewfinderFrame();
    try {
        return ReadJpeg(*file);
    } catch (const Media::CameraError&) {
    }
    // Any other picture the viewfinder can show is given to the scanner as the JPEG a camera would make.
    QImageReader reader(QString::fromStdString(file->string()));
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.convertToFormat(QImage::Format_RGB888).save(&buffer, "JPG", 95))
        return std::nullopt;
    return std::vector<std::uint8_t>(jpeg.begin(), jpeg.end());
}

void DesktopCamera::PointAt(std::optional<std::filesystem::path> file) {
    std::lock_guard lock(mutex_);
    pointedAt_ = std::move(file);
}

std::optional<std::filesystem::path> DesktopCamera::PointedAt() const {
    std::lock_guard lock(mutex_);
    return pointedAt_;
}

} // namespace Platform::Desktop
