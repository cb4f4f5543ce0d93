#pragma once

#include "contracts/cargomind/CodeLookupResult.h"
#include "flows/ScanSession.h"
#include "views/ScannerOverlayView.h"

#include "platform/forms/ContentPage.h"
#include "platform/forms/Label.h"
#include "platform/forms/markup/MarkupHandlers.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/scanner/ScanResult.h"
#include "platform/tasks/FireAndForget.h"
#include "platform/tasks/Task.h"

#include <chrono>
#include <memory>
#include <string>

// The secondary area's code lookup, shown modally from the secondary menu: the user scans a Code 128 label, the
// page cleans and checks the code, looks its record up on the Cargomind server and shows the record's key and
// eight of its values; a photo for the shown record can then be taken and uploaded in one of two categories.
// While the scanner is open the device is turned to landscape, and back to portrait after a scan.
class CodeLookupPage : public Platform::Forms::ContentPage {
public:
    CodeLookupPage();

    // The shown record. The value labels bind to it through ResultBindingName, which differs from the
    // property's registered name: setting it raises the change under that name, and that refreshes them.
    static const Platform::Forms::BindableProperty& ResultProperty();
    Cargomind::ApiModels::CodeLookupResult Result() const;
    void SetResult(Cargomind::ApiModels::CodeLookupResult value);

    // The label under the header: the code prefix at first, then the key of the last record found.
    std::shared_ptr<Platform::Forms::Label> CodeLabel;

    // The scanner page while one is open; a scan tap meanwhile does nothing.
    std::shared_ptr<Platform::Scanner::LandscapeScannerPage> ScannerPage() const { return scan_.ScannerPage(); }
    // The overlay of the open scanner. UI thread.
    std::shared_ptr<ScannerOverlayView> Overlay;
    // Cleared when a scanner opens; the first accepted result sets it.
    bool ScanHandled() const { return scan_.IsHandled(); }

    // The focus loop's pace: its first request after this wait, then one each interval (tests shorten both).
    static inline std::chrono::milliseconds FocusStartDelay{3000};
    static inline std::chrono::milliseconds FocusInterval{500};
    // Focus loops still running, of every page: a loop outlives its scanner by one short wait at most.
    static int FocusLoopsRunning() { return ScanSession::FocusLoopsRunning(); }

    // Handlers. OnScanResult runs on the scanner's camera thread; the others on the UI thread.
    void OnScanClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnBackClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnTakePhotoClicked(Platform::Forms::BindableObject& sender,
                                               const Platform::Forms::EventArgs& args);
    void OnTorchClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    Platform::FireAndForget OnCloseScannerClicked(Platform::Forms::BindableObject& sender,
                                                  const Platform::Forms::EventArgs& args);
    void OnScannerDisappearing(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnScanResult(Platform::Forms::BindableObject& sender, const Platform::Scanner::ScanResult& result);

    // Cleans and checks the code, looks it up and shows the record, or says why not. UI thread.
    Platform::Task<> LookupCodeAsync(std::string code);

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    ScanSession scan_;
};
