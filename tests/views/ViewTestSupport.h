#pragma once

#include "app/App.h"
#include "platform/core/Culture.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/View.h"
#include "platform/storage/TemporaryDataDirectory.h"

#include <gtest/gtest.h>

#include <memory>
#include <string_view>

namespace ViewTests {

// Starts the app (its resources are what the views look their styles up in) on a test driver, over a fresh data
// directory, with a fixed current culture (restored afterwards), and pushes a page that shows the view under test.
class ViewTest : public ::testing::Test {
protected:
    ViewTest();
    ~ViewTest() override;

    // Makes the view the test page's content and runs the UI loop until idle.
    void Show(std::shared_ptr<Platform::Forms::View> view);
    // Lays the visible page out on a phone-sized screen, so frames and taps by position work.
    void LayOut();
    // The app-wide style of that key.
    std::shared_ptr<Platform::Forms::Style> AppStyle(std::string_view key) const;

private:
    std::shared_ptr<const Platform::Culture> previousCulture_;
    Platform::Storage::TemporaryDataDirectory dataDirectory_;

protected:
    Platform::Forms::TestDriver driver;
    std::shared_ptr<App> app;
    std::shared_ptr<Platform::Forms::ContentPage> page;
};

} // namespace ViewTests
