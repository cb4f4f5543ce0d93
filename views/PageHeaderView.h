#pragma once

#include "platform/forms/Color.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Image.h"
#include "platform/forms/PropertyAccessors.h"

#include <memory>
#include <string>

// The header bar at the top of every page below the home hub: the logo, the page title and a coloured bar
// under both. A double tap on the logo publishes HeaderDoubleTappedMessage through the messaging centre.
class PageHeaderView : public Platform::Forms::ContentView {
public:
    PageHeaderView();

    FORMS_PROPERTY(std::string, Title)
    FORMS_PROPERTY(bool, Flag)
    FORMS_PROPERTY(Platform::Forms::Color, BarColor)

    std::shared_ptr<Platform::Forms::Image> LogoImage;

private:
    void BuildElementTree();
    void OnTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::TappedEventArgs& args);
    void OnDoubleTapped(Platform::Forms::BindableObject& sender, const Platform::Forms::TappedEventArgs& args);

    // Subscribed but attached to no element, so a single tap never publishes HeaderTappedMessage.
    std::shared_ptr<Platform::Forms::TapGestureRecognizer> singleTap_;
    std::shared_ptr<Platform::Forms::TapGestureRecognizer> doubleTap_;
};
