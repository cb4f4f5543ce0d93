#pragma once

#include "flows/PhotoFlow.h"
#include "flows/ScanSession.h"
#include "screens/MenuPageBase.h"

#include "platform/forms/Grid.h"
#include "platform/forms/Picker.h"
#include "platform/media/MediaPicker.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/scanner/ScanResult.h"
#include "platform/scanner/ScannerDefaultOverlay.h"
#include "platform/tasks/FireAndForget.h"

#include <memory>
#include <string>
#include <string_view>

// The secondary area's menu: it greets the signed-in user, keeps the chosen list (SelectionState::Number),
// offers that list's records in an action sheet and opens the picked one, starts the code lookup, logs out after
// a confirmation, and goes back to the hub. Row 5 starts the code lookup, row 6 the record list.
//
// It also carries the scan-and-photo flow, which no button starts: a Code 128 code is scanned, a camera photo is
// taken for it, written into the storage folder under a name made from the code, scaled and uploaded with the
// code while the busy overlay covers the menu; an alert on the main page tells how the upload went.
class SecondaryMenuPage : public MenuPageBase {
public:
    SecondaryMenuPage();

    std::shared_ptr<Platform::Forms::Picker> NumberPicker;

    Platform::FireAndForget OnShowRecordsClicked(Platform::Forms::BindableObject& sender,
                                                 const Platform::Forms::EventArgs& args);
    void OnCodeLookupClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnNumberChanged(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // The scan-and-photo flow. OnScanResult is called on the scanner's camera thread; the rest on the UI thread.
    void OnScanClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnTorchClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnScanResult(Platform::Forms::BindableObject& sender, const Platform::Scanner::ScanResult& result);
    void OnScannerDisappearing(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);

    // The scanner page while it is open; a scan tap meanwhile does nothing.
    std::shared_ptr<Platform::Scanner::LandscapeScannerPage> ScannerPage() const { return scan_.ScannerPage(); }
    // Cleared by each scan tap; the first result of the scan sets it, and only that result goes on.
    bool ScanHandled() const { return scan_.IsHandled(); }
    // The overlay of the latest scan. UI thread.
    std::shared_ptr<Platform::Scanner::ScannerDefaultOverlay> ScannerOverlay;
    // The camera component while a photo for a code is under way. UI thread (the worker posts its clearing).
    std::shared_ptr<Platform::Media::IMediaPicker> MediaPicker;

    // A scanned text without the scanner's and the file names' marks, trimmed.
    static std::string CleanInput(std::string_view text);

protected:
    // The greeting, and the picker back on the first list.
    void OnAppearing() override;

private:
    Platform::Forms::MarkupHandlers Handlers();
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);

    Platform::FireAndForget HandleScannedCodeAsync(std::string text);
    Platform::FireAndForget TakePhotoForCode(std::string code);
    // The continuation of the photo task, on a worker.
    static Platform::Task<> OnPhotoTaken(std::shared_ptr<SecondaryMenuPage> menu,
                                         Platform::Task<std::shared_ptr<Platform::Media::MediaFile>> photoTask,
                                         PhotoFlow::Upload upload);

    std::shared_ptr<Platform::Forms::Grid> pageGrid_;
    ScanSession scan_;
};
