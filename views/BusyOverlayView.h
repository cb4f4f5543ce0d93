#pragma once

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/ContentView.h"

#include <memory>
#include <string_view>

// A translucent black layer with one centred text that covers a whole page while a photo is processed and
// uploaded. While visible it takes the touches meant for the elements beneath it.
class BusyOverlayView : public Platform::Forms::ContentView {
public:
    BusyOverlayView();

    // The content of a page that shows a busy overlay: an absolute layout holding the page's grid, then the
    // overlay above it, both covering the whole layout. The overlay starts hidden and carries the name the page
    // finds it by. The page shows and hides the overlay through IsVisible, on the UI thread only.
    static std::shared_ptr<Platform::Forms::AbsoluteLayout> Embed(std::shared_ptr<Platform::Forms::View> pageGrid,
                                                                  std::shared_ptr<BusyOverlayView> overlay,
                                                                  std::string_view overlayName);

private:
    void BuildElementTree();
};

// A fixed image with a fixed caption beside it.
class CaptionView : public Platform::Forms::ContentView {
public:
    CaptionView();

private:
    void BuildElementTree();
};
