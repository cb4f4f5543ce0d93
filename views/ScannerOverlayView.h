#pragma once

#include "platform/forms/ContentView.h"
#include "platform/forms/Event.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/markup/MarkupHandlers.h"

#include <memory>
#include <string>

// The overlay the code lookup screen draws over the scanner's camera picture: an upper and a lower text and
// two buttons near the top. Each button only raises its event, with the overlay as sender; the screen that
// owns the scanner decides what the buttons do.
//
// Unlike the other views, each overlay creates its own two text properties.
class ScannerOverlayView : public Platform::Forms::ContentView {
public:
    ScannerOverlayView();

    const std::shared_ptr<const Platform::Forms::BindableProperty> TopTextProperty;
    const std::shared_ptr<const Platform::Forms::BindableProperty> BottomTextProperty;

    std::string TopText() const { return GetValue<std::string>(*TopTextProperty); }
    void SetTopText(std::string value) { SetValue(*TopTextProperty, std::move(value)); }
    std::string BottomText() const { return GetValue<std::string>(*BottomTextProperty); }
    void SetBottomText(std::string value) { SetValue(*BottomTextProperty, std::move(value)); }

    // Subscribing and unsubscribing are safe from any thread; the events are raised on the UI thread.
    Platform::Forms::Event<Platform::Forms::EventArgs> FirstButtonClicked;
    Platform::Forms::Event<Platform::Forms::EventArgs> SecondButtonClicked;

    // The grid's first row; nothing reads or changes it.
    std::shared_ptr<Platform::Forms::RowDefinition> TopRow;

    const Platform::Forms::BindableProperty* FindProperty(std::string_view name) const override;

private:
    void BuildElementTree(const Platform::Forms::MarkupHandlers& handlers);
    void OnFirstButtonClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
    void OnSecondButtonClicked(Platform::Forms::BindableObject& sender, const Platform::Forms::EventArgs& args);
};
