#include "ViewTestSupport.h"

#include "app/Texts.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Init.h"
#include "platform/forms/Style.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/StorageFolder.h"
#include "views/ViewTypes.h"

#include <filesystem>

namespace ViewTests {

using namespace Platform::Forms;

ViewTest::ViewTest() : previousCulture_(Platform::Culture::Current()) {
    Platform::Culture::SetCurrent(*Platform::Culture::FromName("de-DE"));
    Init();
    RegisterViewTypes();
    app = driver.Start<App>([] { return std::make_shared<Platform::Forms::ContentPage>(); });
    page = std::make_shared<ContentPage>();
    (void)app->MainPage()->Navigation().PushAsync(page);
    driver.RunUntilIdle();
}

ViewTest::~ViewTest() {
    // The app opens its storage folder in the background; the data directory goes only after it is there.
    auto folder = std::filesystem::path(Platform::Storage::FileSystem::Current().LocalStorage()->Path()) /
                  Texts::StorageFolderName;
    EXPECT_TRUE(driver.RunUntil([&] { return std::filesystem::is_directory(folder); }));
    Platform::Storage::StateDatabase::CloseShared();
    Platform::Culture::SetCurrent(*previousCulture_);
}

void ViewTest::Show(std::shared_ptr<View> view) {
    page->SetContent(std::move(view));
    driver.RunUntilIdle();
}

void ViewTest::LayOut() { LayoutEngine().Arrange(*driver.VisiblePage(), Rectangle(0, 0, 390, 844)); }

std::shared_ptr<Style> ViewTest::AppStyle(std::string_view key) const {
    return app->Resources().Get<std::shared_ptr<Style>>(key);
}

} // namespace ViewTests
