#include "platform/desktop/DesktopRun.h"
#include "platform/desktop/Fonts.h"
#include "platform/desktop/ScreenWidget.h"
#include "platform/desktop/Widgets.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Application.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TestDriver.h"
#include "platform/forms/layout/LayoutEngine.h"
#include "platform/forms/layout/TextMeasurer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <optional>

namespace Platform::Desktop {
namespace {

using namespace Platform::Forms;

const Color HeaderColour = Color::FromHex("#003B59");
const Color OverlayColour = Color::FromHex("#80FF0000");

// A page as the app's pages are built: a header bar, a label, an entry, a button, a picker, a tappable box and
// a busy overlay over everything that starts hidden.
class SamplePage : public ContentPage {
public:
    std::shared_ptr<BoxView> Header = std::make_shared<BoxView>();
    std::shared_ptr<Label> Greeting = std::make_shared<Label>();
    std::shared_ptr<Entry> Name = std::make_shared<Entry>();
    std::shared_ptr<Entry> Secret = std::make_shared<Entry>();
    std::shared_ptr<Button> Send = std::make_shared<Button>();
    std::shared_ptr<Picker> Choice = std::make_shared<Picker>();
    std::shared_ptr<BoxView> Tile = std::make_shared<BoxView>();
    std::shared_ptr<Grid> Overlay = std::make_shared<Grid>();
    std::shared_ptr<StackLayout> Rows = std::make_shared<StackLayout>();
    std::vector<std::string> Events;

    SamplePage() {
        Header->SetColor(HeaderColour);
        Header->SetHeightRequest(100);
        Greeting->SetText("Hello there, this greeting is long enough to wrap onto a second line of the screen");
        Greeting->SetFontSize(20);
        Name->SetPlaceholder("Name");
        Secret->SetPlaceholder("Secret");
        Secret->SetIsPassword(true);
        Send->SetText("Send");
        Choice->SetTitle("Pick one");
        Choice->Items().Add("First");
        Choice->Items().Add("Second");
        Tile->SetColor(Color::Green());
        Tile->SetHeightRequest(60);
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->Tapped.Subscribe([this](BindableObject&, const TappedEventArgs&) { Events.push_back("tile tapped"); });
        Tile->GestureRecognizers().Add(tap);
        Send->Clicked.Subscribe([this](BindableObject&, const EventArgs&) {
            Events.push_back("clicked with '" + Name->Text() + "'");
        });
        for (std::shared_ptr<View> view : std::vector<std::shared_ptr<View>>{Header, Greeting, Name, Secret, Send, Choice, Tile})
            Rows->Children().Add(view);
        Overlay->SetBackgroundColor(OverlayColour);
        Overlay->SetIsVisible(false);
        auto layers = std::make_shared<Grid>();
        layers->Children().Add(Rows);
        layers->Children().Add(Overlay);
        SetContent(layers);
        NavigationPage::SetHasNavigationBar(*this, false);
    }
};

class RendererTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartOffscreen(); }

    void SetUp() override {
        auto application = std::make_shared<Application>();
        application->SetMainPage(page);
        driver.Start(application);
        screen = std::make_unique<OffscreenScreen>();
        screen->Show(application);
        image = screen->Render();
    }

    QWidget& WidgetOf(const VisualElement& element) {
        auto* widget = screen->Widget().WidgetFor(element);
        if (!widget)
            throw std::logic_error("no widget for " + element.ToString());
        return *widget;
    }

    // The middle of the element's frame on the screen.
    QPoint Middle(const VisualElement& element) {
        auto frame = screen->Widget().ModelScreen().FrameOf(element);
        return {static_cast<int>(frame.X + frame.Width / 2), static_cast<int>(frame.Y + frame.Height / 2)};
    }

    QColor PixelAt(QPoint point) { return image.pixelColor(point); }

    void Settle() {
        driver.RunUntilIdle();
        image = screen->Render();
    }

    TestDriver driver;
    std::shared_ptr<SamplePage> page = std::make_shared<SamplePage>();
    std::unique_ptr<OffscreenScreen> screen;
    QImage image;
};

TEST_F(RendererTest, EveryElementHasAWidgetAtItsFrame) {
    for (const VisualElement* element : std::initializer_list<const VisualElement*>{
             page.get(), page->Header.get(), page->Greeting.get(), page->Name.get(), page->Send.get(),
             page->Choice.get(), page->Tile.get()}) {
        SCOPED_TRACE(element->ToString());
        auto frame = screen->Widget().ModelScreen().FrameOf(*element);
        auto* widget = screen->Widget().WidgetFor(*element);
        ASSERT_NE(widget, nullptr);
        const QRect shown(widget->mapTo(&screen->Widget(), QPoint(0, 0)), widget->size());
        EXPECT_NEAR(shown.x(), frame.X, 1);
        EXPECT_NEAR(shown.y(), frame.Y, 1);
        EXPECT_NEAR(shown.width(), frame.Width, 1);
        EXPECT_NEAR(shown.height(), frame.Height, 1);
        EXPECT_TRUE(widget->isVisible());
    }
    // A hidden element's widget is hidden too.
    EXPECT_FALSE(WidgetOf(*page->Overlay).isVisible());
}

TEST_F(RendererTest, PixelsFollowTheModel) {
    // The header bar's colour fills its frame (below the status bar that the phone draws over the top inset).
    const auto header = screen->Widget().ModelScreen().FrameOf(*page->Header);
    EXPECT_EQ(PixelAt(QPoint(195, static_cast<int>(header.Bottom()) - 5)), ToQColor(HeaderColour));
    // The hidden overlay draws nothing: the page's white shows where it would lie.
    const auto tile = Middle(*page->Tile);
    EXPECT_EQ(PixelAt(tile), ToQColor(Color::Green()));
    EXPECT_EQ(PixelAt(QPoint(300, 700)), QColor(Qt::white));

    page->Overlay->SetIsVisible(true);
    Settle();
    EXPECT_NE(PixelAt(QPoint(300, 700)), QColor(Qt::white)) << "the shown overlay tints the page";
    EXPECT_GT(PixelAt(QPoint(300, 700)).red(), 200);
    EXPECT_NE(PixelAt(tile), ToQColor(Color::Green()));
}

TEST_F(RendererTest, LabelsMeasuredWithTheWindowsFontsFitTheirFrames) {
    ASSERT_NE(dynamic_cast<const QtTextMeasurer*>(CurrentTextMeasurer().get()), nullptr);
    const auto frame = page->Greeting->Bounds();
    const WrappedText shown(ToQString(page->Greeting->Text()), ToQFont({{}, 20, FontAttributes::None}), frame.Width);
    EXPECT_LE(shown.Size().width(), frame.Width);
    EXPECT_LE(shown.Size().height(), frame.Height);
    EXPECT_GT(frame.Height, 30) << "the greeting wraps onto two lines";
    EXPECT_EQ(static_cast<TextWidget&>(WidgetOf(*page->Greeting)).Text(), ToQString(page->Greeting->Text()));
}

TEST_F(RendererTest, RememberedTextSizesAreKeptApartByTextFontAndWidth) {
    // Each case measured twice, the second time from what the measurer remembers, interleaved with the others:
    // every answer must be what breaking that text into lines in that font and width gives.
    const QtTextMeasurer measurer;
    const std::string sentence = "A sentence long enough to need a second line in a narrow column";
    struct Case {
        std::string Text;
        Font TextFont;
        double Width;
    };
    const Case cases[] = {
        {"Depot 4", {{}, 17, FontAttributes::None}, Infinity},
        {"Depot 4", {{}, 17, FontAttributes::Bold}, Infinity},
        {"Depot 4", {{}, 24, FontAttributes::None}, Infinity},
        {"Depot 4", {"Courier", 17, FontAttributes::None}, Infinity},
        {"Depot 5", {{}, 17, FontAttributes::None}, Infinity},
        {sentence, {{}, 17, FontAttributes::None}, Infinity},
        {sentence, {{}, 17, FontAttributes::None}, 150},
        {sentence, {{}, 17, FontAttributes::None}, 300},
    };
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Text + " in " + c.TextFont.Family + " " + std::to_string(c.TextFont.Size) + " at " +
                         std::to_string(c.Width) + ", pass " + std::to_string(pass));
            const WrappedText expected(ToQString(c.Text), ToQFont(c.TextFont), c.Width);
            const auto size = measurer.Measure(c.Text, c.TextFont, c.Width);
            EXPECT_EQ(size.Width, expected.Size().width());
            EXPECT_EQ(size.Height, expected.Size().height());
        }
    }
    EXPECT_NE(measurer.Measure("Depot 4", cases[0].TextFont, Infinity).Width,
              measurer.Measure("Depot 4", cases[1].TextFont, Infinity).Width)
        << "bold is wider";
    EXPECT_GT(measurer.Measure(sentence, cases[6].TextFont, 150).Height,
              measurer.Measure(sentence, cases[7].TextFont, 300).Height)
        << "the narrower column takes more lines";
}

TEST_F(RendererTest, TextsMeasuredUnboundedAnswerForWidthsTheyFitIn) {
    // Measured unbounded first, as a layout does, then at widths around that natural width: every answer must be
    // what breaking the text at that width gives, whether it came from the unbounded one or from a new layout.
    const QtTextMeasurer measurer;
    const Font font{{}, 17, FontAttributes::None};
    const std::string texts[] = {"Depot 4",         "2024-01-01",    "Item number 12 of the list",
                                 "trailing spaces   ", "  leading",   "tab\there",
                                 "Straße Ünïcödé",  "שלום world",    "one\ntwo",
                                 "line\u2028separated", "longwordwithoutanybreakopportunity"};
    for (const auto& text : texts) {
        const double natural = measurer.Measure(text, font, Infinity).Width;
        for (const double width : {natural, natural + 0.5, natural + 40, natural - 1, natural / 2}) {
            SCOPED_TRACE(text + " at " + std::to_string(width));
            const WrappedText expected(ToQString(text), ToQFont(font), width);
            const auto size = measurer.Measure(text, font, width);
            EXPECT_EQ(size.Width, expected.Size().width());
            EXPECT_EQ(size.Height, expected.Size().height());
        }
    }
}

TEST_F(RendererTest, ClicksAndTypingReachTheModel) {
    auto& name = static_cast<QLineEdit&>(WidgetOf(*page->Name));
    QTest::mouseClick(&name, Qt::LeftButton);
    EXPECT_TRUE(page->Name->IsFocused());
    QTest::keyClicks(&name, "Ada");
    EXPECT_EQ(page->Name->Text(), "Ada");

    auto& secret = static_cast<QLineEdit&>(WidgetOf(*page->Secret));
    EXPECT_EQ(secret.echoMode(), QLineEdit::Password);
    EXPECT_EQ(secret.placeholderText(), "Secret");

    QTest::mouseClick(&WidgetOf(*page->Send), Qt::LeftButton);
    EXPECT_EQ(page->Events, std::vector<std::string>{"clicked with 'Ada'"});

    // A text the model sets shows, and is no edit of the user's.
    page->Name->SetText("Grace");
    Settle();
    EXPECT_EQ(name.text(), "Grace");

    auto& choice = static_cast<QComboBox&>(WidgetOf(*page->Choice));
    EXPECT_EQ(choice.placeholderText(), "Pick one");
    EXPECT_EQ(choice.count(), 2);
    choice.setCurrentIndex(1);
    emit choice.activated(1);
    EXPECT_EQ(page->Choice->SelectedIndex(), 1);
}

TEST_F(RendererTest, APressOnAViewIsATapThroughTheModel) {
    QTest::mouseClick(&screen->Widget(), Qt::LeftButton, {}, Middle(*page->Tile));
    EXPECT_EQ(page->Events, std::vector<std::string>{"tile tapped"});

    // A visible overlay keeps the tap from what lies beneath, as the model's hit testing says.
    page->Overlay->SetIsVisible(true);
    Settle();
    QTest::mouseClick(&screen->Widget(), Qt::LeftButton, {}, Middle(*page->Tile));
    QTest::mouseClick(&WidgetOf(*page->Overlay), Qt::LeftButton);
    EXPECT_EQ(page->Events, std::vector<std::string>{"tile tapped"});
}

TEST_F(RendererTest, ChildrenAddedAndRemovedAddAndRemoveWidgets) {
    auto late = std::make_shared<Label>();
    late->SetText("Late");
    page->Rows->Children().Insert(0, late);
    Settle();
    auto* widget = screen->Widget().WidgetFor(*late);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    const double headerTop = late->Bounds().Bottom() + page->Rows->Spacing();
    EXPECT_EQ(page->Header->Bounds().Y, headerTop) << "the header moved down under the new label";
    EXPECT_EQ(WidgetOf(*page->Header).y(), headerTop);

    page->Rows->Children().Remove(late);
    Settle();
    EXPECT_EQ(screen->Widget().WidgetFor(*late), nullptr);
    EXPECT_EQ(WidgetOf(*page->Header).y(), 0);
}

// A page that shows its colour wherever nothing else covers it: a small label at the top, and a scroll view
// filling the rest with a short content that leaves most of the scroll view empty.
std::shared_ptr<ContentPage> PageWithScrollView(const std::string& text) {
    auto page = std::make_shared<ContentPage>();
    auto title = std::make_shared<Label>();
    title->SetText(text);
    auto rows = std::make_shared<StackLayout>();
    auto row = std::make_shared<Label>();
    row->SetText(text + " row");
    rows->Children().Add(row);
    auto scroll = std::make_shared<ScrollView>();
    scroll->SetContent(rows);
    auto grid = std::make_shared<Grid>();
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Auto()));
    grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Star()));
    grid->Children().Add(title);
    Grid::SetRow(*scroll, 1);
    grid->Children().Add(scroll);
    page->SetContent(grid);
    NavigationPage::SetHasNavigationBar(*page, false);
    return page;
}

// A page covered in one colour.
std::shared_ptr<ContentPage> PageInColour(Color colour) {
    auto page = std::make_shared<ContentPage>();
    auto box = std::make_shared<BoxView>();
    box->SetColor(colour);
    page->SetContent(box);
    NavigationPage::SetHasNavigationBar(*page, false);
    return page;
}

// After one page gave way to another, every pixel is drawn from the new page: nothing of the old one stays
// behind, and no part of the screen is left undrawn (an off-screen picture holds whatever its memory held).
TEST(RendererPageChangeTest, TheNewPageCoversWhatTheOldOneShowed) {
    StartOffscreen();
    struct Case {
        const char* Change;
        std::function<void(TestDriver&, const std::shared_ptr<Page>&)> Show;
    };
    const Case cases[] = {
        {"pushed", [](TestDriver& driver, const std::shared_ptr<Page>& next) {
             auto navigation = std::static_pointer_cast<NavigationPage>(driver.App()->MainPage());
             (void)navigation->CurrentPage()->Navigation().PushAsync(next, false);
         }},
        {"made the main page", [](TestDriver& driver, const std::shared_ptr<Page>& next) {
             driver.App()->SetMainPage(next);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Change);
        TestDriver driver;
        auto application = std::make_shared<Application>();
        application->SetMainPage(std::make_shared<NavigationPage>(PageInColour(Color::Red())));
        driver.Start(application);
        OffscreenScreen screen;
        screen.Show(application);
        ASSERT_EQ(screen.Render().pixelColor(195, 600), QColor(Qt::red));

        auto next = PageWithScrollView("Next");
        c.Show(driver, next);
        driver.RunUntilIdle();
        const QImage image = screen.Render();
        // Below the one row, in the scroll view's empty part: the new page's white.
        for (const QPoint point : {QPoint(195, 600), QPoint(10, 300), QPoint(380, 800)})
            EXPECT_EQ(image.pixelColor(point).name(QColor::HexArgb).toStdString(), "#ffffffff")
                << "at " << point.x() << "," << point.y();
    }
}

// Once the application is gone the screen is dark, as the phone's is: nothing of the last page stays, and
// the screen's own background is drawn rather than left to whatever the picture's memory held.
TEST(RendererPageChangeTest, AScreenWithNothingToShowIsBlack) {
    StartOffscreen();
    TestDriver driver;
    auto application = std::make_shared<Application>();
    application->SetMainPage(PageInColour(Color::Red()));
    driver.Start(application);
    OffscreenScreen screen;
    screen.Show(application);
    ASSERT_EQ(screen.Render().pixelColor(195, 400), QColor(Qt::red));

    screen.Show(nullptr);
    const QImage image = screen.Render();
    for (const QPoint point : {QPoint(195, 400), QPoint(0, 100), QPoint(389, 700)})
        EXPECT_EQ(image.pixelColor(point).name(QColor::HexArgb).toStdString(), "#ff000000")
            << "at " << point.x() << "," << point.y();
}

// Counts paint events per widget from the moment it is installed.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget& root) {
        for (auto* widget : root.findChildren<QWidget*>())
            widget->installEventFilter(this);
    }
    std::map<QObject*, int> Painted;

protected:
    bool eventFilter(QObject* object, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++Painted[object];
        return false;
    }
};

TEST_F(RendererTest, AChangedTextRepaintsOnlyItsLabel) {
    page->Greeting->SetText("Short");
    Settle();
    // Whatever the first show still had to paint is painted now, before the counting starts.
    screen->Widget().repaint();
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
    PaintCounter counter(screen->Widget());
    page->Greeting->SetText("Shorn");
    driver.RunUntilIdle();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    auto* label = &WidgetOf(*page->Greeting);
    EXPECT_GE(counter.Painted[label], 1);
    for (auto* control : {&WidgetOf(*page->Send), &WidgetOf(*page->Tile), &WidgetOf(*page->Header),
                          static_cast<QWidget*>(&WidgetOf(*page->Name))})
        EXPECT_EQ(counter.Painted[control], 0) << control->metaObject()->className();
}

// Rows added to a list that is shown already: each shows at its place, whether its container draws a
// background (a widget of its own) or nothing (its children placed in the list's widget directly).
TEST(RendererListTest, RowsAddedToAShownListShowAtTheirPlaces) {
    StartOffscreen();
    TestDriver driver;
    auto page = PageWithScrollView("List");
    auto application = std::make_shared<Application>();
    application->SetMainPage(page);
    driver.Start(application);
    OffscreenScreen screen;
    screen.Show(application);
    auto rows = std::static_pointer_cast<StackLayout>(
        std::static_pointer_cast<ScrollView>(std::static_pointer_cast<Grid>(page->Content())->Children()[1])->Content());
    (void)screen.Render();

    auto makeRow = [](const std::string& text, std::optional<Color> background) {
        auto row = std::make_shared<Grid>();
        if (background)
            row->SetBackgroundColor(*background);
        auto box = std::make_shared<BoxView>();
        box->SetColor(Color::Green());
        box->SetHorizontalOptions(LayoutOptions::Start());
        row->Children().Add(box);
        auto label = std::make_shared<Label>();
        label->SetText(text);
        Grid::SetColumn(*label, 1);
        row->Children().Add(label);
        return row;
    };
    auto tinted = makeRow("Tinted", Color::Red());
    auto plain = makeRow("Plain", std::nullopt);
    rows->Children().Add(tinted);
    rows->Children().Add(plain);
    driver.RunUntilIdle();
    const QImage image = screen.Render();
    for (const auto& row : {tinted, plain}) {
        SCOPED_TRACE(std::static_pointer_cast<Label>(row->Children()[1])->Text());
        const auto box = screen.Widget().ModelScreen().FrameOf(*row->Children()[0]);
        EXPECT_EQ(image.pixelColor(static_cast<int>(box.X + box.Width / 2), static_cast<int>(box.Y + box.Height / 2)),
                  ToQColor(Color::Green()));
        auto* label = screen.Widget().WidgetFor(static_cast<VisualElement&>(*row->Children()[1]));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible());
    }
    const auto tintedFrame = screen.Widget().ModelScreen().FrameOf(*tinted);
    EXPECT_EQ(image.pixelColor(static_cast<int>(tintedFrame.Right()) - 2, static_cast<int>(tintedFrame.Y) + 2),
              ToQColor(Color::Red()));
}

// Layouts without a background draw nothing and have no widget of their own; what the model says of them
// still holds on the screen: what they hold stacks beneath what comes after them, hides with them, is cut at
// their edges, and their background shows once they get one.
TEST(RendererListTest, LayoutsThatDrawNothingStillHideStackCutAndFill) {
    StartOffscreen();
    TestDriver driver;
    auto box = [](Color colour) {
        auto view = std::make_shared<BoxView>();
        view->SetColor(colour);
        return view;
    };
    // A holder at 0,100 (100 by 100) with a red box; a blue box over its right half, after it; a small
    // clip (40 by 40) at 200,100 holding a green box twice its size.
    auto holder = std::make_shared<AbsoluteLayout>();
    holder->Add(box(Color::Red()), {0, 0, 100, 100});
    auto clip = std::make_shared<AbsoluteLayout>();
    clip->Add(box(Color::Green()), {0, 0, 80, 80});
    auto layers = std::make_shared<AbsoluteLayout>();
    layers->Add(holder, {0, 100, 100, 100});
    layers->Add(box(Color::Blue()), {50, 100, 100, 100});
    layers->Add(clip, {200, 100, 40, 40});
    auto page = std::make_shared<ContentPage>();
    page->SetContent(layers);
    NavigationPage::SetHasNavigationBar(*page, false);
    auto application = std::make_shared<Application>();
    application->SetMainPage(page);
    driver.Start(application);
    OffscreenScreen screen;
    screen.Show(application);
    auto colourAt = [&](int x, int y) {
        driver.RunUntilIdle();
        return screen.Render().pixelColor(x, y).name().toStdString();
    };
    const auto red = ToQColor(Color::Red()).name().toStdString();
    const auto blue = ToQColor(Color::Blue()).name().toStdString();
    const auto green = ToQColor(Color::Green()).name().toStdString();
    const auto yellow = ToQColor(Color::Yellow()).name().toStdString();
    ASSERT_EQ(screen.Widget().WidgetFor(*holder), nullptr) << "a layout that draws nothing has no widget";
    EXPECT_EQ(colourAt(25, 150), red);
    EXPECT_EQ(colourAt(75, 150), blue);
    EXPECT_EQ(colourAt(220, 120), green);
    EXPECT_EQ(colourAt(260, 160), "#ffffff") << "the green box is cut at its layout's edge";

    // Added in front of the red box, it still lies beneath the blue one.
    holder->Add(box(Color::Yellow()), {0, 0, 100, 100});
    EXPECT_EQ(colourAt(25, 150), yellow);
    EXPECT_EQ(colourAt(75, 150), blue);

    holder->SetIsVisible(false);
    EXPECT_EQ(colourAt(25, 150), "#ffffff");
    holder->SetIsVisible(true);
    EXPECT_EQ(colourAt(25, 150), yellow);

    // A background of its own: the layout draws it beneath its children, and still beneath the blue box.
    holder->Children().Clear();
    holder->SetBackgroundColor(Color::Red());
    EXPECT_EQ(colourAt(25, 150), red);
    EXPECT_EQ(colourAt(75, 150), blue);
}

} // namespace
} // namespace Platform::Desktop
