#include "ViewTestSupport.h"

#include "platform/forms/BoxView.h"
#include "platform/forms/Label.h"
#include "platform/forms/MessagingCenter.h"
#include "views/PageHeaderView.h"
#include "app/Texts.h"

#include <string>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;

class PageHeaderViewTest : public ViewTest {
protected:
    PageHeaderViewTest() {
        header = std::make_shared<PageHeaderView>();
        Show(header);
        for (auto message : {Texts::HeaderTappedMessage, Texts::HeaderDoubleTappedMessage})
            MessagingCenter::Subscribe<PageHeaderView>(this, std::string(message), [this, message](PageHeaderView& sender) {
                published.push_back({std::string(message), &sender});
            });
    }

    std::shared_ptr<Label> TitleLabel() { return driver.FindAll<Label>().at(0); }
    std::shared_ptr<BoxView> Bar() { return driver.FindAll<BoxView>().at(0); }

    struct Published {
        std::string Message;
        PageHeaderView* Sender;
    };
    std::shared_ptr<PageHeaderView> header;
    std::vector<Published> published;
};

TEST_F(PageHeaderViewTest, UnsetHeaderShowsTheMenuTitleOverTheOrangeBar) {
    EXPECT_EQ(TitleLabel()->Text(), Texts::PrimaryMenuTitle);
    EXPECT_EQ(Bar()->BackgroundColor(), Color::FromRgb(233, 160, 0));
    EXPECT_FALSE(header->Flag());
}

TEST_F(PageHeaderViewTest, TitleAndBarColourFollowTheirPropertiesWhileShown) {
    header->SetTitle("Item 42");
    header->SetValue(PageHeaderView::BarColorProperty(), Color::FromRgb(29, 186, 234));
    EXPECT_EQ(TitleLabel()->Text(), "Item 42");
    EXPECT_EQ(Bar()->BackgroundColor(), Color::FromRgb(29, 186, 234));
}

TEST_F(PageHeaderViewTest, DoubleTapOnTheLogoPublishesOneMessageWithTheHeaderAsSender) {
    driver.Tap(*header->LogoImage, 2);
    ASSERT_EQ(published.size(), 1u);
    EXPECT_EQ(published[0].Message, Texts::HeaderDoubleTappedMessage);
    EXPECT_EQ(published[0].Sender, header.get());
}

TEST_F(PageHeaderViewTest, SingleTapsAndTapsOutsideTheLogoPublishNothing) {
    driver.Tap(*header->LogoImage, 1);
    driver.Tap(*TitleLabel(), 1);
    driver.Tap(*TitleLabel(), 2);
    driver.Tap(*Bar(), 1);
    driver.Tap(*Bar(), 2);
    EXPECT_TRUE(published.empty());
}

} // namespace
} // namespace ViewTests
