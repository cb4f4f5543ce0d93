#include "app/App.h"
#include "screens/HomePage.h"
#include "screens/RootPage.h"
#include "app/Texts.h"
#include "tests/app/AppTestSupport.h"

#include "platform/forms/Button.h"
#include "platform/forms/Device.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Init.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Style.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "platform/ios/StatePropertiesStore.h"
#include "services/ApiConstants.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Platform::Forms;
using Platform::Storage::FileSystem;
using Platform::Storage::Preferences;
using Platform::Storage::StateDatabase;
using Platform::Storage::TemporaryDataDirectory;

namespace {

class AppTest : public testing::Test {
protected:
    void SetUp() override {
        Init();
    }
    void TearDown() override {
        EXPECT_TRUE(AppTests::StorageFolderAppears());
        Device::SetRuntimePlatform(Device::iOS);
        Application::SetPropertiesStore(nullptr);
        StateDatabase::CloseShared();
    }

    TemporaryDataDirectory dataDirectory_;
};

std::shared_ptr<Style> StyleOf(App& app, const char* key) {
    return app.Resources().Get<std::shared_ptr<Style>>(key);
}

TEST_F(AppTest, MainPageIsANavigationPageWithTheHubAlone) {
    App app(&CreateRootPage);
    auto navigation = std::dynamic_pointer_cast<NavigationPage>(app.MainPage());
    ASSERT_TRUE(navigation);
    ASSERT_EQ(navigation->StackDepth(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<HomePage>(navigation->RootPage()));
}

TEST_F(AppTest, ResourcesHoldTheSixteenEntriesInOrder) {
    App app(&CreateRootPage);
    std::vector<std::string> keys;
    for (const auto& [key, value] : app.Resources())
        keys.push_back(key);
    EXPECT_EQ(keys, (std::vector<std::string>{
                        Texts::FontFamilyA, Texts::FontFamilyB, Texts::FontFamilyC, Texts::FontFamilyD,
                        Texts::EntryStyle, Texts::ButtonStyleLight, Texts::ButtonStyleGrey, Texts::LabelStyleAccent,
                        Texts::LabelStyleStrong, Texts::LabelStyleCard, Texts::LabelStyleValue,
                        Texts::LabelStyleCaption, Texts::LabelStyleLine, Texts::LabelStyleSection,
                        Texts::LabelStyleFieldName, Texts::LabelStyleFieldValue}));
    EXPECT_EQ(app.Resources().Get<std::string>(Texts::FontFamilyB), Texts::FontFamilyBIos);
}

TEST_F(AppTest, StylesGiveTheirElementsFontsSizesAndColours) {
    App app(&CreateRootPage);
    auto line = std::make_shared<Label>();
    line->SetStyle(StyleOf(app, Texts::LabelStyleLine));
    EXPECT_EQ(line->TextColor(), Color::FromRgb(1, 29, 73));
    EXPECT_EQ(line->FontFamily(), Texts::FontFamilyCIos);
    EXPECT_EQ(line->FontSize(), 17);

    auto accent = std::make_shared<Label>();
    accent->SetStyle(StyleOf(app, Texts::LabelStyleAccent));
    EXPECT_EQ(accent->TextColor(), Color::FromRgb(233, 160, 0));
    EXPECT_EQ(accent->HorizontalTextAlignment(), TextAlignment::Center);
    EXPECT_EQ(accent->VerticalTextAlignment(), TextAlignment::Center);
    EXPECT_EQ(accent->FontAttributes(), FontAttributes::Bold);

    // The two button styles differ in their three colours only.
    auto light = std::make_shared<Button>();
    light->SetStyle(StyleOf(app, Texts::ButtonStyleLight));
    auto grey = std::make_shared<Button>();
    grey->SetStyle(StyleOf(app, Texts::ButtonStyleGrey));
    for (const auto& button : {light, grey}) {
        EXPECT_EQ(button->HeightRequest(), 45);
        EXPECT_EQ(button->BorderWidth(), 1);
        EXPECT_EQ(button->CornerRadius(), 5);
        EXPECT_EQ(button->Margin(), Thickness(20, 0, 20, 20));
        EXPECT_EQ(button->FontFamily(), Texts::FontFamilyAIos);
    }
    EXPECT_EQ(light->BorderColor(), Color::FromRgb(0, 59, 89));
    EXPECT_EQ(light->BackgroundColor(), Color::FromRgb(240, 245, 247));
    EXPECT_EQ(light->TextColor(), Color::FromRgb(0, 59, 89));
    EXPECT_EQ(grey->BorderColor(), Color::FromRgb(19, 46, 59));
    EXPECT_EQ(grey->BackgroundColor(), Color::FromRgb(209, 216, 219));
    EXPECT_EQ(grey->TextColor(), Color::FromRgb(19, 46, 59));
}

TEST_F(AppTest, EntryHeightAndFontsFollowThePlatform) {
    struct Case {
        std::string_view Platform;
        double EntryHeight;
        const char* FontFamilyC;
    };
    for (const auto& c : {Case{Device::iOS, 40, Texts::FontFamilyCIos}, Case{Device::Android, 45, Texts::FontFamilyCAndroid}}) {
        SCOPED_TRACE(c.Platform);
        Device::SetRuntimePlatform(c.Platform);
        App app(&CreateRootPage);
        auto entry = std::make_shared<Entry>();
        entry->SetStyle(StyleOf(app, Texts::EntryStyle));
        EXPECT_EQ(entry->HeightRequest(), c.EntryHeight);
        EXPECT_EQ(app.Resources().Get<std::string>(Texts::FontFamilyC), c.FontFamilyC);
    }
}

TEST_F(AppTest, StorageFolderIsCreatedOnceAndOpenedOnTheNextLaunch) {
    {
        App first(&CreateRootPage);
        ASSERT_TRUE(AppTests::StorageFolderAppears());
    }
    std::ofstream(AppTests::StorageFolderPath() / "kept.jpg") << "photo";
    {
        App second(&CreateRootPage);
        const auto folder = FileSystem::Current().LocalStorage()->GetFolderAsync(Texts::StorageFolderName).Result();
        EXPECT_EQ(std::filesystem::path(folder->Path()), AppTests::StorageFolderPath());
    }
    EXPECT_TRUE(std::filesystem::exists(AppTests::StorageFolderPath() / "kept.jpg"));
    std::size_t folders = 0;
    for (const auto& entry : std::filesystem::directory_iterator(FileSystem::Current().LocalStorage()->Path()))
        folders += entry.is_directory() ? 1 : 0;
    EXPECT_EQ(folders, 1u);
}

TEST_F(AppTest, PropertiesAndPreferencesSurviveARestart) {
    Application::SetPropertiesStore(std::make_shared<Platform::iOS::StatePropertiesStore>());
    {
        App app(&CreateRootPage);
        app.Properties()[std::string(ApiConstants::LoginTokenKey)] = std::string("token-1");
        app.Properties()[Texts::LoginUserKey] = std::string("Field User");
        Preferences::Set(Texts::ActiveAreaKey, Texts::PrimaryAreaId);
        app.SavePropertiesAsync().Wait();
        // Changed after the save and never saved: gone with the process.
        app.Properties()[Texts::LoginUserKey] = std::string("unsaved");
    }
    StateDatabase::CloseShared(); // as a new launch finds it

    App app(&CreateRootPage);
    EXPECT_EQ(std::get<std::string>(app.Properties().at(std::string(ApiConstants::LoginTokenKey))), "token-1");
    EXPECT_EQ(std::get<std::string>(app.Properties().at(Texts::LoginUserKey)), "Field User");
    EXPECT_EQ(Preferences::Get(Texts::ActiveAreaKey, ""), Texts::PrimaryAreaId);
}

} // namespace
