#pragma once

#include "platform/forms/ContentView.h"
#include "platform/forms/Event.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/PropertyAccessors.h"
#include "platform/forms/markup/MarkupHandlers.h"

#include <memory>
#include <string>

// The overlay the code lookup screen draws over the scanner's camera picture: an upper and a lower text and
// two buttons near the top. Each button only raises its event, with the overlay as sender; the screen that
// owns the scanner decides what the buttons do.
class ScannerOverlayView : public Platform::Forms::ContentView {
public:
    ScannerOverlayView();

    FORMS_PROPERTY(std::string, TopText)
    FORMS_PROPERTY(std::string, BottomText)

    // Subscribing and unsubscribing are safe from any thread; the events are raised on the UI thread.
    Platform::Forms::Event<Platform::Forms::EventArgs> FirstButtonClicked;
    Platform::Forms::Event<Platform::Forms::EventArgs> SecondButtonClicked;

    // The grid's first row; nothing reads or changes it.
    std::shared_ptr<Platform::Forms::RowDefinition> TopRow;

private:
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    void OnFirstButtonClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnSecondButtonClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
};
