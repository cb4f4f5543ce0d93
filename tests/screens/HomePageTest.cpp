#include "app/App.h"
#include "screens/HomePage.h"
#include "screens/RootPage.h"
#include "app/Texts.h"
#include "tests/app/AppTestSupport.h"

#include "platform/forms/Device.h"
#include "platform/forms/Image.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/Screen.h"
#include "platform/forms/markup/Markup.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/StateDatabase.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "services/ApiConstants.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Platform::Forms;
using AppTests::RoleOf;
using Platform::Storage::Preferences;

namespace {

class HomePageTest : public testing::Test {
protected:
    void TearDown() override { EndLaunch(); }

    // Before the data directory of this launch goes away.
    void EndLaunch() {
        if (app_) {
            EXPECT_TRUE(AppTests::StorageFolderAppears());
        }
        Platform::Storage::StateDatabase::CloseShared();
        app_.reset();
    }

    // Launches with the given stored state.
    void Launch(std::optional<const char*> marker, bool token) {
        if (marker)
            Preferences::Set(Texts::ActiveAreaKey, *marker);
        app_ = std::make_shared<App>(&CreateRootPage);
        if (token)
            app_->Properties()[std::string(ApiConstants::LoginTokenKey)] = std::string("token");
        driver_.Start(app_);
    }

    std::shared_ptr<HomePage> Hub() const { return std::dynamic_pointer_cast<HomePage>(Navigation()->RootPage()); }
    std::shared_ptr<NavigationPage> Navigation() const {
        return std::dynamic_pointer_cast<NavigationPage>(app_->MainPage());
    }
    void TapTile(int index) { driver_.Tap(*driver_.FindAll<Image>().at(static_cast<std::size_t>(index))); }

    Platform::Storage::TemporaryDataDirectory dataDirectory_;
    TestDriver driver_;
    std::shared_ptr<App> app_;
};

TEST_F(HomePageTest, EveryTileDecision) {
    struct Case {
        const char* Name;
        std::optional<const char*> Marker;
        bool Token;
        int Tile; // 0: the first tile (primary area), 1: the second (secondary area)
        const char* Opens; // the stand-in's role; nullptr: the other-area alert and nothing pushed
    };
    const Case cases[] = {
        {"nothing stored, primary", std::nullopt, false, 0, "primary login"},
        {"nothing stored, secondary", std::nullopt, false, 1, "secondary login"},
        {"token without marker", std::nullopt, true, 1, "secondary menu"},
        {"signed in to primary, primary", Texts::PrimaryAreaId, true, 0, "primary menu"},
        {"signed in to primary, secondary", Texts::PrimaryAreaId, true, 1, nullptr},
        {"signed in to secondary, secondary", Texts::SecondaryAreaId, true, 1, "secondary menu"},
        {"signed in to secondary, primary", Texts::SecondaryAreaId, true, 0, nullptr},
        // A marker without a token is what a sign-in cut off before its save leaves: no one is signed in.
        {"marker without token, marked area", Texts::PrimaryAreaId, false, 0, "primary login"},
        {"marker without token, other area", Texts::PrimaryAreaId, false, 1, "secondary login"},
        {"unknown marker without token", "elsewhere", false, 0, "primary login"},
        {"unknown marker with token", "elsewhere", true, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Platform::Storage::TemporaryDataDirectory fresh;
        Launch(c.Marker, c.Token);
        TapTile(c.Tile);

        if (c.Opens) {
            EXPECT_EQ(Navigation()->StackDepth(), 2u);
            EXPECT_EQ(RoleOf(driver_.VisiblePage()), c.Opens);
            EXPECT_FALSE(driver_.Dialogs().Pending());
        } else {
            EXPECT_EQ(Navigation()->StackDepth(), 1u);
            auto alert = driver_.Dialogs().Pending();
            ASSERT_TRUE(alert);
            EXPECT_EQ(alert->Page, Hub());
            EXPECT_EQ(alert->Title, Texts::OtherAreaTitle);
            EXPECT_EQ(alert->Message, Texts::OtherAreaMessage);
            EXPECT_EQ(alert->Cancel, Texts::OkText);
            EXPECT_FALSE(alert->Accept);
            driver_.DismissAlert();
        }
        EndLaunch();
    }
}

TEST_F(HomePageTest, LoginPageThatLeavesWithATokenLeadsOnToTheMenu) {
    for (int tile : {0, 1}) {
        SCOPED_TRACE(tile);
        Platform::Storage::TemporaryDataDirectory fresh;
        Launch(std::nullopt, false);
        TapTile(tile);
        auto login = driver_.VisiblePage();

        // What a successful sign-in does: the login values, the marker, then the page pops itself.
        app_->Properties()[std::string(ApiConstants::LoginTokenKey)] = std::string("token");
        Preferences::Set(Texts::ActiveAreaKey, tile == 0 ? Texts::PrimaryAreaId : Texts::SecondaryAreaId);
        (void)login->Navigation().PopAsync();
        driver_.RunUntilIdle();

        EXPECT_EQ(Navigation()->StackDepth(), 2u);
        EXPECT_EQ(RoleOf(driver_.VisiblePage()), tile == 0 ? "primary menu" : "secondary menu");

        // Back on the hub from the menu, the same tile now opens the menu at once.
        driver_.PressBack();
        ASSERT_EQ(driver_.VisiblePage(), Hub());
        TapTile(tile);
        EXPECT_EQ(RoleOf(driver_.VisiblePage()), tile == 0 ? "primary menu" : "secondary menu");
        EndLaunch();
    }
}

TEST_F(HomePageTest, LoginPageThatLeavesWithoutATokenLeadsNowhere) {
    Launch(std::nullopt, false);
    TapTile(0);
    (void)driver_.VisiblePage()->Navigation().PopAsync(); // the login page's cancel
    driver_.RunUntilIdle();

    EXPECT_EQ(Navigation()->StackDepth(), 1u);
    EXPECT_EQ(driver_.VisiblePage(), Hub());
    // A second visit gets a new login page, and leaving it again still opens nothing.
    TapTile(0);
    EXPECT_EQ(RoleOf(driver_.VisiblePage()), "primary login");
    (void)driver_.VisiblePage()->Navigation().PopAsync();
    driver_.RunUntilIdle();
    EXPECT_EQ(Navigation()->StackDepth(), 1u);
}

TEST_F(HomePageTest, TopRowIs30HighOnlyOnIosWithABottomInset) {
    struct Case {
        const char* Name;
        std::string_view Platform;
        Thickness Insets;
        GridLength Expected;
    };
    const GridLength r0 = GridLength::Parse(Texts::ShortRowHeight);
    const Case cases[] = {
        {"home indicator", Device::iOS, Thickness(0, 47, 0, 34), GridLength(30)},
        {"no bottom inset", Device::iOS, Thickness(0, 20, 0, 0), r0},
        {"other platform", Device::Android, Thickness(0, 24, 0, 34), r0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Device::SetRuntimePlatform(c.Platform);
        app_ = std::make_shared<App>(&CreateRootPage);
        EXPECT_EQ(Hub()->TopRow()->Height(), r0);
        Hub()->SetSafeAreaInsets(c.Insets);
        driver_.Start(app_);
        EXPECT_EQ(Hub()->TopRow()->Height(), c.Expected);
        EXPECT_EQ(Hub()->TopRow()->Name(), Texts::TopRowName);
    }
    Device::SetRuntimePlatform(Device::iOS);
}

} // namespace

namespace {

// The hub's tree as markup, as a resource loader may supply it at run time.
std::string HubMarkup(bool withTopRowName) {
    using namespace Texts;
    auto row = [](const char* height) { return std::string("      <RowDefinition Height=\"") + height + "\"/>\n"; };
    auto tile = [](const char* file, int row, const char* handler) {
        return std::string("    <Image Grid.Row=\"") + std::to_string(row) + "\" Source=\"" + file +
               "\" Aspect=\"AspectFit\">\n      <Image.GestureRecognizers>\n        <TapGestureRecognizer "
               "NumberOfTapsRequired=\"1\" Tapped=\"" + handler + "\"/>\n      </Image.GestureRecognizers>\n"
               "    </Image>\n";
    };
    return std::string("<ContentPage xmlns=\"urn:platform-forms\" xmlns:x=\"urn:platform-forms:markup\" "
                       "x:Class=\"HomePage\"\n             NavigationPage.HasNavigationBar=\"False\" "
                       "BackgroundColor=\"") + HubBlue + "\">\n  <Grid RowSpacing=\"0\">\n    <Grid.RowDefinitions>\n" +
           "      <RowDefinition " + (withTopRowName ? std::string("x:Name=\"") + TopRowName + "\" " : "") +
           "Height=\"" + ShortRowHeight + "\"/>\n" + row(HubBandRowHeight) + row(MainColumnWidth) +
           row(TileAndCardSideLength) +
           row(HubBandRowHeight) + row(TileAndCardSideLength) + row(MainColumnWidth) + row(HubBandRowHeight) +
           "    </Grid.RowDefinitions>\n    <Grid.ColumnDefinitions>\n      <ColumnDefinition Width=\"" +
           MainColumnWidth + "\"/>\n    </Grid.ColumnDefinitions>\n" +
           "    <BoxView BackgroundColor=\"" + HubGrey + "\"/>\n" +
           "    <Label Grid.Row=\"1\" Text=\"" + HubTitle + "\" FontFamily=\"{StaticResource " + FontFamilyC +
           "}\" BackgroundColor=\"" + HubGrey + "\" FontSize=\"" + TitleFontSize + "\" TextColor=\"" + HubBlue +
           "\" HorizontalTextAlignment=\"" + CentreAlignment + "\" VerticalTextAlignment=\"" + CentreAlignment +
           "\" Margin=\"0\"/>\n" + tile(FirstTileImageFile, 3, "OnPrimaryAreaTapped") +
           tile(SecondTileImageFile, 5, "OnSecondaryAreaTapped") +
           "    <Label Grid.Row=\"7\" Text=\"" + HubFooterText + "\" Style=\"{StaticResource " + LabelStyleStrong +
           "}\" FontSize=\"" + LabelFontSize + "\" TextColor=\"" + HubFooterColour + "\" HorizontalTextAlignment=\"" +
           CentreAlignment + "\" Margin=\"0,30,0,0\"/>\n  </Grid>\n</ContentPage>\n";
}

class HomePageMarkupTest : public HomePageTest {
protected:
    void TearDown() override {
        Markup::SetResourceLoader(nullptr);
        HomePageTest::TearDown();
    }

    void SupplyHubMarkup(bool withTopRowName) {
        Markup::SetResourceLoader([withTopRowName](std::string_view typeName) -> std::optional<std::string> {
            if (typeName != "HomePage")
                return std::nullopt;
            return HubMarkup(withTopRowName);
        });
    }

    std::string ScreenDump() {
        Screen screen;
        screen.Show(app_);
        return screen.Dump();
    }
};

TEST_F(HomePageMarkupTest, MarkupAtRunTimeBuildsTheSameHubThatWorksTheSame) {
    app_ = std::make_shared<App>(&CreateRootPage);
    Hub()->SetSafeAreaInsets(Thickness(0, 47, 0, 34));
    driver_.Start(app_);
    const auto built = ScreenDump();
    EndLaunch();

    SupplyHubMarkup(true);
    Launch(std::nullopt, false);
    Hub()->SetSafeAreaInsets(Thickness(0, 47, 0, 34));
    Hub()->AdjustForSafeArea();
    EXPECT_EQ(ScreenDump(), built);
    EXPECT_EQ(Hub()->TopRow()->Height(), GridLength(30));

    TapTile(0); // through the handler that the markup names
    EXPECT_EQ(RoleOf(driver_.VisiblePage()), "primary login");
}

TEST_F(HomePageMarkupTest, MarkupWithoutTheTopRowIsRefused) {
    SupplyHubMarkup(false);
    try {
        App app(&CreateRootPage);
        ADD_FAILURE() << "no error";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("names no element 'TopRow'"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(AppTests::StorageFolderAppears()); // the failed launch had started it
}

} // namespace
