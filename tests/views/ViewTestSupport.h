#pragma once

#include "platform/core/Culture.h"
#include "platform/forms/Application.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/View.h"

#include <gtest/gtest.h>

#include <memory>

namespace ViewTests {

// An application with the app-wide resources the views look up by key, and a navigation page whose root page
// shows the view under test.
class ViewTestApp : public Platform::Forms::Application {
public:
    ViewTestApp();

    std::shared_ptr<Platform::Forms::ContentPage> RootPage;
};

// Starts a ViewTestApp on a test driver, with a fixed current culture (restored afterwards), so that views
// created by the test find their styles and format their values the same way on every machine.
class ViewTest : public ::testing::Test {
protected:
    ViewTest();
    ~ViewTest() override;

    // Makes the view the root page's content and runs the UI loop until idle.
    void Show(std::shared_ptr<Platform::Forms::View> view);
    // Lays the visible page out on a phone-sized screen, so frames and taps by position work.
    void LayOut();

    Platform::Forms::TestDriver driver;
    std::shared_ptr<ViewTestApp> app;

private:
    std::shared_ptr<const Platform::Culture> previousCulture_;
};

} // namespace ViewTests
