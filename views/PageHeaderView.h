#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Image.h"

#include <memory>
#include <string>

// The header bar at the top of every page below the home hub: the logo, the page title and a coloured bar
// under both. A double tap on the logo publishes HeaderDoubleTappedMessage through the messaging centre.
class PageHeaderView : public Platform::Forms::ContentView {
public:
    PageHeaderView();

    static const Platform::Forms::BindableProperty& TitleProperty();
    static const Platform::Forms::BindableProperty& FlagProperty();
    static const Platform::Forms::BindableProperty& BarColorProperty();

    std::string Title() const { return GetValue<std::string>(TitleProperty()); }
    void SetTitle(std::string value) { SetValue(TitleProperty(), std::move(value)); }
    bool Flag() const { return GetValue<bool>(FlagProperty()); }
    void SetFlag(bool value) { SetValue(FlagProperty(), value); }
    Platform::Forms::Color BarColor() const { return GetValue<Platform::Forms::Color>(BarColorProperty()); }
    void SetBarColor(Platform::Forms::Color value) { SetValue(BarColorProperty(), value); }

    std::shared_ptr<Platform::Forms::Image> LogoImage;

private:
    void BuildElementTree();
    void OnTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::TappedEventArgs& args);
    void OnDoubleTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::TappedEventArgs& args);

    // Subscribed but attached to no element, so a single tap never publishes HeaderTappedMessage.
    std::shared_ptr<Platform::Forms::TapGestureRecognizer> singleTap_;
    std::shared_ptr<Platform::Forms::TapGestureRecognizer> doubleTap_;
};
