#pragma once

#include "platform/forms/BoxView.h"
#include "platform/forms/ContentPage.h"
#include "platform/scanner/FrameAnalyzer.h"
#include "platform/scanner/FrameSource.h"
#include "platform/scanner/ScanResult.h"
#include "platform/scanner/ScannerDefaultOverlay.h"
#include "platform/scanner/ScanningOptions.h"

#include <atomic>
#include <memory>

namespace Platform::Scanner {

// The barcode scanner page: a full-screen viewfinder with an overlay (its own default one, or a view the
// caller gives), shown modally. While it is shown and IsScanning is on, its camera takes frames; every frame
// analysed while IsAnalyzing is on is decoded for the asked-for formats, and each code found is raised as
// ScanResultReceived on the camera's thread, not the UI thread. The type name holds "Landscape": the app lets
// the interface turn to landscape while this page is on top.
class LandscapeScannerPage : public Forms::ContentPage {
public:
    // Without an overlay the page makes its default one; without frames it shows the camera's viewfinder.
    explicit LandscapeScannerPage(ScanningOptions options = {}, std::shared_ptr<Forms::View> overlay = nullptr,
                                  std::shared_ptr<FrameSource> frames = nullptr);
    ~LandscapeScannerPage() override;

    const ScanningOptions& Options() const { return options_; }
    const std::shared_ptr<Forms::View>& Overlay() const { return overlay_; }
    // The page's own overlay; null when the caller gave one.
    std::shared_ptr<ScannerDefaultOverlay> DefaultOverlay() const;
    // The box beneath the overlay where the camera's picture shows; a renderer fills it with the viewfinder.
    const std::shared_ptr<Forms::BoxView>& Viewfinder() const { return viewfinder_; }

    // The camera runs while this is on and the page is shown; off by default, so a caller switches it on.
    // UI thread.
    bool IsScanning() const { return isScanning_; }
    void SetIsScanning(bool scanning);
    // Whether the camera takes frames now: scanning and shown.
    bool IsCameraRunning() const { return analyzer_.IsRunning(); }

    // Off: no further results, also for a frame being decoded at that moment. Any thread.
    bool IsAnalyzing() const { return analyzer_.IsAnalyzing(); }
    void SetIsAnalyzing(bool analyzing) { analyzer_.SetIsAnalyzing(analyzing); }

    // The torch switch and the light. IsTorchOn is the switch: setting it asks for a state, and the light
    // follows at the next ToggleTorch. ToggleTorch brings the light to the switch when the two differ, and
    // otherwise turns switch and light over together; so a toggle alone and "set the switch to the other
    // state, then toggle" both change the light once. Any thread.
    bool IsTorchOn() const { return torchSwitch_.load(); }
    void SetIsTorchOn(bool on) { torchSwitch_.store(on); }
    void ToggleTorch();
    bool IsTorchLit() const { return analyzer_.IsTorchOn(); }

    // Asks the camera to focus; any thread, as often as needed.
    void AutoFocus() { analyzer_.AutoFocus(); }
    int AutoFocusRequests() const { return analyzer_.AutoFocusRequests(); }

    // The sender is the page.
    Forms::Event<ScanResult> ScanResultReceived;

protected:
    void OnAppearing() override;
    void OnDisappearing() override;

private:
    void UpdateCamera();

    ScanningOptions options_;
    std::shared_ptr<Forms::View> overlay_;
    std::shared_ptr<Forms::BoxView> viewfinder_;
    std::atomic<bool> torchSwitch_{false};
    bool isScanning_ = false;
    bool shown_ = false;
    FrameAnalyzer analyzer_;
};

} // namespace Platform::Scanner
