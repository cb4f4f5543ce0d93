#include "ViewTestSupport.h"

#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/layout/HitTesting.h"
#include "views/BusyOverlayView.h"
#include "app/Texts.h"
#include "views/ScannerOverlayView.h"

#include <string>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;

class BusyOverlayViewTest : public ViewTest {
protected:
    BusyOverlayViewTest() {
        auto grid = std::make_shared<Grid>();
        button = std::make_shared<Button>();
        button->SetText("Photo");
        button->Clicked.Subscribe([this](BindableObject&, const EventArgs&) { ++clicks; });
        grid->Children().Add(button);
        overlay = std::make_shared<BusyOverlayView>();
        Show(BusyOverlayView::Embed(grid, overlay, "BusyOverlay"));
        LayOut();
    }

    // A tap where the user sees the button's centre: what reacted to it, and what it landed on.
    std::shared_ptr<VisualElement> TapButton() {
        auto frame = button->Bounds();
        return Tap(*driver.VisiblePage(), frame.X + frame.Width / 2, frame.Y + frame.Height / 2);
    }
    std::shared_ptr<VisualElement> HitAtButton() {
        auto frame = button->Bounds();
        return HitTest(*driver.VisiblePage(), frame.X + frame.Width / 2, frame.Y + frame.Height / 2);
    }

    std::shared_ptr<Button> button;
    std::shared_ptr<BusyOverlayView> overlay;
    int clicks = 0;
};

TEST_F(BusyOverlayViewTest, HiddenOverlayLeavesThePageAsItsGridAlone) {
    EXPECT_EQ(driver.Find<BusyOverlayView>("BusyOverlay"), overlay);
    EXPECT_FALSE(overlay->IsVisible());
    EXPECT_EQ(TapButton(), button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BusyOverlayViewTest, VisibleOverlayTakesTheTapMeantForTheButtonBeneath) {
    overlay->SetIsVisible(true);
    LayOut();
    EXPECT_EQ(HitAtButton(), overlay->Content()) << "the overlay's text covers the whole page";
    EXPECT_EQ(TapButton(), nullptr);
    EXPECT_EQ(clicks, 0);

    overlay->SetIsVisible(false);
    LayOut();
    EXPECT_EQ(TapButton(), button);
    EXPECT_EQ(clicks, 1);
}

TEST_F(BusyOverlayViewTest, VisibleOverlayDimsTheWholePageWithItsCentredWhiteText) {
    overlay->SetIsVisible(true);
    LayOut();
    EXPECT_EQ(overlay->Bounds(), Rectangle(0, 0, 390, 844));
    EXPECT_EQ(overlay->BackgroundColor(), Color::FromRgba(0, 0, 0, 171));
    auto label = std::dynamic_pointer_cast<Label>(overlay->Content());
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text(), Texts::BusyText);
    EXPECT_EQ(label->TextColor(), Color::White());
    EXPECT_EQ(label->Style(), AppStyle(Texts::LabelStyleStrong));
    EXPECT_EQ(label->HorizontalTextAlignment(), TextAlignment::Center);
    EXPECT_EQ(label->VerticalTextAlignment(), TextAlignment::Center);
    EXPECT_EQ(label->Bounds().Width, 390);
}

TEST_F(BusyOverlayViewTest, ShowingAVisibleOverlayAgainChangesNothing) {
    overlay->SetIsVisible(true);
    int changes = 0;
    auto subscription = overlay->PropertyChanged.Subscribe([&](BindableObject&, const PropertyChangedEventArgs&) { ++changes; });
    overlay->SetIsVisible(true);
    overlay->SetIsVisible(false);
    overlay->SetIsVisible(false);
    EXPECT_EQ(changes, 1);
    subscription.Unsubscribe();
}

using CaptionViewTest = ViewTest;

TEST_F(CaptionViewTest, ShowsTheImageThenTheCaptionOnOneLine) {
    auto caption = std::make_shared<CaptionView>();
    Show(caption);
    auto stack = std::dynamic_pointer_cast<StackLayout>(caption->Content());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->Orientation(), StackOrientation::Horizontal);
    ASSERT_EQ(stack->Children().Count(), 2u);
    auto image = std::dynamic_pointer_cast<Image>(stack->Children()[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->HeightRequest(), 100);
    EXPECT_EQ(image->Aspect(), Aspect::AspectFit);
    EXPECT_EQ(image->Source().File(), Texts::CaptionViewImageFile);
    auto label = std::dynamic_pointer_cast<Label>(stack->Children()[1]);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Text(), Texts::CaptionViewText);
    EXPECT_EQ(label->Style(), AppStyle(Texts::LabelStyleCaption));
}

class ScannerOverlayViewTest : public ViewTest {
protected:
    ScannerOverlayViewTest() {
        overlay = std::make_shared<ScannerOverlayView>();
        Show(overlay);
        auto buttons = driver.FindAll<Button>();
        first = buttons.at(0);
        second = buttons.at(1);
    }

    std::vector<std::shared_ptr<Label>> Labels() { return driver.FindAll<Label>(); }

    std::shared_ptr<ScannerOverlayView> overlay;
    std::shared_ptr<Button> first;
    std::shared_ptr<Button> second;
};

TEST_F(ScannerOverlayViewTest, NewOverlayShowsBothDefaultTextsCentredInWhite) {
    auto labels = Labels();
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text(), Texts::ScannerOverlayDefaultTopText);
    EXPECT_EQ(labels[1]->Text(), Texts::ScannerOverlayDefaultBottomText);
    for (auto& label : labels) {
        EXPECT_EQ(label->TextColor(), Color::White());
        EXPECT_EQ(label->HorizontalTextAlignment(), TextAlignment::Center);
        EXPECT_EQ(label->VerticalTextAlignment(), TextAlignment::Center);
    }
    EXPECT_EQ(Grid::GetRow(*labels[0]), 2);
    EXPECT_EQ(Grid::GetRow(*labels[1]), 4);
    EXPECT_EQ(first->Text(), Texts::BackText);
    EXPECT_EQ(second->Text(), Texts::TorchCaption);
}

TEST_F(ScannerOverlayViewTest, EachOverlayHasItsOwnTextProperties) {
    auto other = std::make_shared<ScannerOverlayView>();
    EXPECT_NE(overlay->TopTextProperty, other->TopTextProperty);
    overlay->SetTopText("Scan the label");
    overlay->SetBottomText("Torch for dark places");
    EXPECT_EQ(Labels()[0]->Text(), "Scan the label") << "the shown label follows at once";
    EXPECT_EQ(Labels()[1]->Text(), "Torch for dark places");
    EXPECT_EQ(other->TopText(), Texts::ScannerOverlayDefaultTopText);
    EXPECT_EQ(overlay->FindProperty(Texts::TopTextPropertyName), overlay->TopTextProperty.get());
}

TEST_F(ScannerOverlayViewTest, ButtonsRaiseTheirEventsWithTheOverlayAsSender) {
    std::vector<std::pair<std::string, BindableObject*>> raised;
    auto firstSubscription = overlay->FirstButtonClicked.Subscribe(
        [&](BindableObject& sender, const EventArgs&) { raised.emplace_back("first", &sender); });
    auto secondSubscription = overlay->SecondButtonClicked.Subscribe(
        [&](BindableObject& sender, const EventArgs&) { raised.emplace_back("second", &sender); });

    driver.Click(*first);
    driver.Click(*second);
    ASSERT_EQ(raised.size(), 2u);
    EXPECT_EQ(raised[0], std::make_pair(std::string("first"), static_cast<BindableObject*>(overlay.get())));
    EXPECT_EQ(raised[1], std::make_pair(std::string("second"), static_cast<BindableObject*>(overlay.get())));

    firstSubscription.Unsubscribe();
    driver.Click(*first);
    EXPECT_EQ(raised.size(), 2u);
    secondSubscription.Unsubscribe();
}

TEST_F(ScannerOverlayViewTest, ClickWithoutASubscriberDoesNothing) {
    EXPECT_NO_THROW(driver.Click(*first));
    EXPECT_NO_THROW(driver.Click(*second));
}

TEST_F(ScannerOverlayViewTest, ButtonsSitSideBySideInsetFromTheEdgesOverEmptyRows) {
    LayOut();
    EXPECT_EQ(first->Bounds().Width, 120);
    EXPECT_EQ(second->Bounds().Width, 120);
    auto row = first->Parent();
    auto* stack = dynamic_cast<StackLayout*>(row);
    ASSERT_NE(stack, nullptr);
    EXPECT_EQ(stack->Bounds().X, 15);
    EXPECT_EQ(stack->Bounds().Width, 390 - 30);
    EXPECT_EQ(first->Bounds().X, 0);
    EXPECT_GE(second->Bounds().X, 120) << "the second button sits after the first";
    EXPECT_EQ(first->Bounds().Y, second->Bounds().Y);
    EXPECT_EQ(Grid::GetRow(*stack), 1);
    EXPECT_EQ(overlay->TopRow->Name(), Texts::TopRowName);
}

} // namespace
} // namespace ViewTests
