#include "platform/scanner/LandscapeScannerPage.h"

#include "platform/forms/BoxView.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/media/Camera.h"

namespace Platform::Scanner {

namespace {

std::shared_ptr<FrameSource> ViewfinderOrGiven(std::shared_ptr<FrameSource> frames)
{
    if (frames)
        return frames;
    return std::make_shared<CameraFrameSource>(Media::Camera::Source());
}

} // namespace

// NOTE: the analyzer's handler uses `this` without a reference: the destructor stops the analyzer (waiting
// for a result being delivered) before any member goes, so the handler never sees a page that is gone.
LandscapeScannerPage::LandscapeScannerPage(ScanningOptions options, std::shared_ptr<Forms::View> overlay,
                                           std::shared_ptr<FrameSource> frames)
    : options_(std::move(options)),
      overlay_(overlay ? std::move(overlay) : std::make_shared<ScannerDefaultOverlay>()),
      analyzer_(options_, ViewfinderOrGiven(std::move(frames)),
                [this](const ScanResult& result) { ScanResultReceived.Raise(*this, result); })
{
    // The viewfinder fills the page; the overlay lies over it.
    viewfinder_ = std::make_shared<Forms::BoxView>();
    viewfinder_->SetColor(Forms::Color::Black());
    auto layers = std::make_shared<Forms::Grid>();
    layers->Children().Add(viewfinder_);
    layers->Children().Add(overlay_);
    SetContent(layers);
}

LandscapeScannerPage::~LandscapeScannerPage()
{
    analyzer_.Stop();
}

std::shared_ptr<ScannerDefaultOverlay> LandscapeScannerPage::DefaultOverlay() const
{
    return std::dynamic_pointer_cast<ScannerDefaultOverlay>(overlay_);
}

void LandscapeScannerPage::SetIsScanning(bool scanning)
{
    if (isScanning_ == scanning)
        return;
    isScanning_ = scanning;
    UpdateCamera();
}

void LandscapeScannerPage::ToggleTorch()
{
    const bool lit = analyzer_.IsTorchOn();
    bool wanted = torchSwitch_.load();
    if (wanted == lit) {
        wanted = !lit;
        torchSwitch_.store(wanted);
    }
    analyzer_.SetIsTorchOn(wanted);
}

void LandscapeScannerPage::OnAppearing()
{
    ContentPage::OnAppearing();
    shown_ = true;
    UpdateCamera();
}

void LandscapeScannerPage::OnDisappearing()
{
    shown_ = false;
    UpdateCamera();
    ContentPage::OnDisappearing();
}

void LandscapeScannerPage::UpdateCamera()
{
    if (shown_ && isScanning_)
        analyzer_.Start();
    else
        analyzer_.Stop();
}

FORMS_DEFINE_EVENT(LandscapeScannerPage, ScanResultReceived)

} // namespace Platform::Scanner
