/*
 * Checks that markup loading gives the same result as building elements in code, and that bad
 * markup fails with a precise error and leaves the root alone. SamplePage can fill itself either
 * from SampleMarkup or by hand, and Describe turns an element tree into text so that two trees can
 * be compared as strings. Both ways refer to styles held by the current application, so the
 * fixture has to create the application and its resources before any SamplePage is made. The
 * remaining tests cover live bindings and handlers, the resource loader hook, application
 * resources and the error reports.
 */
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentPage.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Image.h"
#include "platform/forms/Init.h"
#include "platform/forms/Label.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/Style.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/forms/markup/Markup.h"
#include "platform/forms/markup/MarkupError.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using namespace Platform::Forms;

namespace {

// ---- Comparing trees -----------------------------------------------------------------------------------------

// Every property name of the built-in elements, and the attached properties, so a description covers whatever
// was set on an element.
constexpr const char* PropertyNames[] = {
    "Text", "FontSize", "TextColor", "FontFamily", "FontAttributes", "HorizontalTextAlignment",
    "VerticalTextAlignment", "Placeholder", "IsPassword", "Keyboard", "BorderWidth", "BorderColor", "CornerRadius",
    "Source", "Aspect", "Color", "Title", "SelectedIndex", "Date", "Format", "IsVisible", "IsEnabled",
    "BackgroundColor", "HeightRequest", "WidthRequest", "InputTransparent", "Style", "Margin", "HorizontalOptions",
    "VerticalOptions", "Padding", "RowSpacing", "ColumnSpacing", "Orientation", "Spacing", "Height", "Width",
    "NumberOfTapsRequired", "ScrollY"};

// These belong to the layout or page class that reads them, not to the element they are set on, so
// Describe checks them on every element instead of looking them up by name. A new attached
// property used in SampleMarkup must be added here, or a difference in it goes unnoticed.
const BindableProperty* AttachedProperties[] = {&Grid::RowProperty(),
                                                &Grid::ColumnProperty(),
                                                &Grid::RowSpanProperty(),
                                                &Grid::ColumnSpanProperty(),
                                                &AbsoluteLayout::LayoutBoundsProperty(),
                                                &AbsoluteLayout::LayoutFlagsProperty(),
                                                &NavigationPage::HasNavigationBarProperty()};

// A binding is described by its path, mode and format, not by its current value. Two trees whose
// bindings happen to show the same text but differ in mode therefore still compare as different.
std::string DescribeValue(const BindableObject& object, const BindableProperty& property) {
    if (auto* binding = object.GetBinding(property))
        return "{Binding " + binding->Path + " " + ToString(binding->Mode) + " '" + binding->StringFormat + "'}";
    auto value = object.GetValue(property);
    if (auto* style = value.TryGet<std::shared_ptr<Style>>()) {
        // Styles are shared: name the application resource it is.
        for (const auto& [key, resource] : Application::Current()->Resources())
            if (resource == value)
                return "Style " + key;
        return *style ? "an unshared style" : "no style";
    }
    return value.ToText();
}

// Appends the element, its properties and then its children, in that order. An element at depth 1
// is indented by two spaces and its properties by four. Event subscriptions do not appear in the
// text, so equal descriptions say nothing about handlers; LoadedBindingsAndHandlersWork tests
// those.
void Describe(const Element& element, int depth, std::string& out) {
    out.append(static_cast<std::size_t>(depth) * 2, ' ');
    out += TypeName(typeid(element)) + "#" + element.Name() + "\n";
    // A property shows when it holds other than its default, or a binding.
    auto property = [&](const BindableProperty& p) {
        // The binding is tested first because a bound property can currently hold its default
        // value, and it would otherwise be dropped from the text.
        if (element.GetBinding(p) || !(element.GetValue(p) == p.DefaultValue()))
            out += std::string(static_cast<std::size_t>(depth) * 2 + 2, ' ') + p.Name() + "=" +
                   DescribeValue(element, p) + "\n";
    };
    for (const char* name : PropertyNames)
        if (auto* p = element.FindProperty(name))
            property(*p);
    for (const auto* p : AttachedProperties)
        property(*p);
    for (const auto& child : element.LogicalChildren())
        Describe(*child, depth + 1, out);
}

std::string Describe(const Element& root) {
    std::string out;
    Describe(root, 0, out);
    return out;
}

// ---- A page built both ways ----------------------------------------------------------------------------------

constexpr const char* SampleMarkup = R"(<?xml version="1.0" encoding="utf-8"?>
<ContentPage xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup"
             x:Class="Tests.SamplePage"
             NavigationPage.HasNavigationBar="False"
             BackgroundColor="#284A7E">
  <AbsoluteLayout>
    <Grid x:Name="PageGrid" RowSpacing="0" BackgroundColor="White"
          AbsoluteLayout.LayoutBounds="0,0,1,1" AbsoluteLayout.LayoutFlags="All">
      <Grid.RowDefinitions>
        <RowDefinition x:Name="TopRow" Height="Auto"/>
        <RowDefinition Height="*"/>
        <RowDefinition Height="50"/>
      </Grid.RowDefinitions>
      <Grid.ColumnDefinitions>
        <ColumnDefinition Width="*"/>
        <ColumnDefinition Width="2*"/>
      </Grid.ColumnDefinitions>
      <Label x:Name="TitleLabel" Grid.ColumnSpan="2" Style="{StaticResource LabelStyleStrong}"
             Text="{Binding Title, Mode=OneWay, StringFormat='Title: {0}'}"/>
      <Entry x:Name="TitleEntry" Grid.Row="1" Placeholder="Title" Text="{Binding Title, Mode=TwoWay}"
             HorizontalTextAlignment="Center" FontSize="Large"/>
      <Image Grid.Row="2" Source="logo.png" Aspect="AspectFit">
        <Image.GestureRecognizers>
          <TapGestureRecognizer NumberOfTapsRequired="1" Tapped="OnLogoTapped"/>
        </Image.GestureRecognizers>
      </Image>
      <StackLayout Grid.Row="2" Grid.Column="1" Orientation="Horizontal" Margin="15,0" Padding="0">
        <Button Text="Send" Style="{StaticResource ButtonStyleLight}" Clicked="OnSendClicked"
                WidthRequest="120"/>
        <Label HorizontalOptions="EndAndExpand" FontSize="{OnPlatform iOS=13, Android=15}">Version</Label>
      </StackLayout>
    </Grid>
    <ContentView x:Name="BusyOverlay" IsVisible="False" BackgroundColor="#AB000000"
                 AbsoluteLayout.LayoutBounds="0,0,1,1" AbsoluteLayout.LayoutFlags="All">
      <Label Text="Busy" TextColor="White" HorizontalTextAlignment="Center" VerticalTextAlignment="Center"/>
    </ContentView>
  </AbsoluteLayout>
</ContentPage>
)";

// The same page built in two ways, chosen by the constructor argument: markup text goes through
// the loader, and no value runs BuildElementTree. The counters and lastSender record what the
// handlers received. lastSender does not own the sender, so it may only be compared while the tree
// is alive.
class SamplePage : public ContentPage {
public:
    int sendClicks = 0;
    int logoTaps = 0;
    BindableObject* lastSender = nullptr;

    explicit SamplePage(const std::optional<std::string>& markup = std::nullopt) {
        // The page is its own binding context, so the path "Title" in both trees means the page's
        // own title. A test can then change the title and watch the label and the entry.
        SetBindingContext(ObjectRef(*this));
        if (markup)
            LoadMarkupAtRunTime(*markup);
        else
            BuildElementTree();
    }

    void LoadMarkupAtRunTime(const std::string& markup) {
        // The names must be registered before Load, which reports an event whose handler name it
        // cannot find as an error. The table is local and gone when this method returns, while the
        // handlers are called later; the page they are bound to has to outlive the tree's events.
        MarkupHandlers handlers;
        handlers.Add("OnSendClicked", *this, &SamplePage::OnSendClicked);
        handlers.Add("OnLogoTapped", *this, &SamplePage::OnLogoTapped);
        Markup::Load(*this, markup, handlers);
    }

    void OnSendClicked(BindableObject& sender, const EventArgs&) {
        ++sendClicks;
        lastSender = &sender;
    }
    void OnLogoTapped(BindableObject& sender, const TappedEventArgs&) {
        ++logoTaps;
        lastSender = &sender;
    }

private:
    // The counterpart of SampleMarkup in code. Any change to one needs the same change in the
    // other, including the order in which children are added, because Describe lists them in that
    // order. The style keys must already be in the application's resources.
    void BuildElementTree() {
        auto& resources = Application::Current()->Resources();
        NavigationPage::SetHasNavigationBar(*this, false);
        SetBackgroundColor(Color::FromRgb(0x28, 0x4A, 0x7E));

        auto grid = std::make_shared<Grid>();
        grid->SetName("PageGrid");
        grid->SetRowSpacing(0);
        grid->SetBackgroundColor(Color::White());
        auto top = std::make_shared<RowDefinition>(GridLength::Auto());
        top->SetName("TopRow");
        grid->RowDefinitions().Add(top);
        grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength::Star()));
        grid->RowDefinitions().Add(std::make_shared<RowDefinition>(GridLength(50)));
        grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(GridLength::Star()));
        // Two star shares, written as "2*" in the markup.
        grid->ColumnDefinitions().Add(std::make_shared<ColumnDefinition>(GridLength(2, GridUnitType::Star)));

        auto title = std::make_shared<Label>();
        title->SetName("TitleLabel");
        Grid::SetColumnSpan(*title, 2);
        title->SetStyle(resources["LabelStyleStrong"].Get<std::shared_ptr<Platform::Forms::Style>>());
        // The binding replaces a fixed text. With the title "Items" the format gives "Title:
        // Items".
        title->SetBinding(Label::TextProperty(), Binding("Title", BindingMode::OneWay, "Title: {0}"));
        grid->Children().Add(title);

        auto entry = std::make_shared<Entry>();
        entry->SetName("TitleEntry");
        Grid::SetRow(*entry, 1);
        entry->SetPlaceholder("Title");
        entry->SetBinding(Entry::TextProperty(), Binding("Title", BindingMode::TwoWay));
        entry->SetHorizontalTextAlignment(TextAlignment::Center);
        // The named size is resolved for this entry, as the markup's FontSize="Large" is for the
        // element that carries it.
        entry->SetFontSize(Device::GetNamedSize(NamedSize::Large, entry.get()));
        grid->Children().Add(entry);

        auto logo = std::make_shared<Image>();
        Grid::SetRow(*logo, 2);
        logo->SetSource(ImageSource::FromFile("logo.png"));
        logo->SetAspect(Aspect::AspectFit);
        auto tap = std::make_shared<TapGestureRecognizer>();
        tap->SetNumberOfTapsRequired(1);
        // The lambda holds a plain pointer to the page, so a tap must not arrive after the page is
        // gone.
        tap->Tapped.Subscribe(
            [this](BindableObject& sender, const TappedEventArgs& args) { OnLogoTapped(sender, args); });
        logo->GestureRecognizers().Add(tap);
        grid->Children().Add(logo);

        auto row = std::make_shared<StackLayout>();
        Grid::SetRow(*row, 2);
        Grid::SetColumn(*row, 1);
        row->SetOrientation(StackOrientation::Horizontal);
        // Horizontal and vertical margin, the same pair as "15,0" in the markup.
        row->SetMargin(Thickness(15, 0));
        row->SetPadding(Thickness(0));
        auto send = std::make_shared<Button>();
        send->SetText("Send");
        send->SetStyle(resources["ButtonStyleLight"].Get<std::shared_ptr<Platform::Forms::Style>>());
        send->Clicked.Subscribe([this](BindableObject& sender, const EventArgs& args) { OnSendClicked(sender, args); });
        send->SetWidthRequest(120);
        row->Children().Add(send);
        auto version = std::make_shared<Label>();
        version->SetHorizontalOptions(LayoutOptions::EndAndExpand());
        // The first value is for iOS and the second for Android, matching iOS=13 and Android=15 in
        // the markup.
        version->SetFontSize(OnPlatform<double>{13.0, 15.0, 0.0});
        version->SetText("Version");
        row->Children().Add(version);
        grid->Children().Add(row);

        auto overlay = std::make_shared<ContentView>();
        overlay->SetName("BusyOverlay");
        overlay->SetIsVisible(false);
        // The alpha comes last here but first in the markup's "#AB000000". Both mean black with
        // alpha 0xAB.
        overlay->SetBackgroundColor(Color::FromRgba(0, 0, 0, 0xAB));
        auto busy = std::make_shared<Label>();
        busy->SetText("Busy");
        busy->SetTextColor(Color::White());
        busy->SetHorizontalTextAlignment(TextAlignment::Center);
        busy->SetVerticalTextAlignment(TextAlignment::Center);
        overlay->SetContent(busy);

        auto layout = std::make_shared<AbsoluteLayout>();
        layout->Add(grid, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
        // The overlay is added after the grid to keep the markup's order, which puts it second
        // among the layout's children.
        layout->Add(overlay, {0, 0, 1, 1}, AbsoluteLayoutFlags::All);
        SetContent(layout);
    }
};

// The application resources both trees refer to: a per-platform font family and two keyed styles.
class MarkupLoaderTest : public ::testing::Test {
protected:
    // The order matters: the resources are attached to the application first, and the font family
    // is added before the style that reads it.
    void SetUp() override {
        Init();
        // SampleMarkup gives the class as Tests.SamplePage and PageWith as plain SamplePage; both
        // have to be accepted for this type.
        TypeRegistry::Instance().Register<SamplePage>("SamplePage");
        auto resources = std::make_shared<ResourceDictionary>();
        application->SetResources(resources);
        resources->Add("FontFamilyA", OnPlatform<std::string>{"A-Regular", "a_regular.ttf#A", ""});
        auto strong = Style::For<Label>("Label");
        // The style gets a plain string: asking the per-platform entry for a std::string picks the
        // current platform's value at this moment, so a later change of platform does not alter
        // this setter.
        strong->Add(Label::FontFamilyProperty(), resources->Get<std::string>("FontFamilyA"))
            .Add(Label::FontSizeProperty(), 18.0)
            .Add(Label::TextColorProperty(), Color::FromHex("#011D49"));
        resources->Add("LabelStyleStrong", strong);
        auto light = Style::For<Button>("Button");
        light->Add(Button::TextColorProperty(), Color::Black()).Add(View::HeightRequestProperty(), 45.0);
        resources->Add("ButtonStyleLight", light);
    }
    // The loader hook is global, and the one set in a test captures that test's local variable.
    // Clearing it here keeps later tests from calling into a variable that no longer exists.
    void TearDown() override { Markup::SetResourceLoader({}); }

    // Created with the fixture, before SetUp runs, and kept until the test ends, so that pages can
    // reach its resources through Application::Current().
    std::shared_ptr<Application> application = std::make_shared<Application>();
};

TEST_F(MarkupLoaderTest, MarkupBuildsTheTreeThatCodeBuilds) {
    auto built = std::make_shared<SamplePage>();
    auto loaded = std::make_shared<SamplePage>(SampleMarkup);

    EXPECT_EQ(Describe(*loaded), Describe(*built));
    // Equal descriptions alone would also pass if both trees had lost the style, so this checks
    // that the shared resource is really there, under its key.
    EXPECT_NE(Describe(*loaded).find("Style=Style LabelStyleStrong"), std::string::npos);
    EXPECT_TRUE(loaded->IsNameScope());

    // The class finds its named elements, row definitions included.
    ASSERT_NE(loaded->FindByName<RowDefinition>("TopRow"), nullptr);
    EXPECT_TRUE(loaded->FindByName<RowDefinition>("TopRow")->Height().IsAuto());
    auto overlay = loaded->FindByName<ContentView>("BusyOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_FALSE(overlay->IsVisible());
}

TEST_F(MarkupLoaderTest, LoadedBindingsAndHandlersWork) {
    auto page = std::make_shared<SamplePage>(SampleMarkup);
    auto title = page->FindByName<Label>("TitleLabel");
    auto entry = page->FindByName<Entry>("TitleEntry");

    // One change of the page's title has to reach both bindings: the one-way label through its
    // format and the two-way entry unformatted.
    page->SetTitle("Items");
    EXPECT_EQ(title->Text(), "Title: Items");
    EXPECT_EQ(entry->Text(), "Items");
    // The way back: only the entry's binding is two-way, so typing into it changes the page's
    // title.
    entry->SetText("Typed");
    EXPECT_EQ(page->Title(), "Typed");

    auto grid = page->FindByName<Grid>("PageGrid");
    // Positions follow the order in SampleMarkup: label 0, entry 1, image 2, stack 3. The casts
    // give null if that order or a type changes, so moving a child there means changing the
    // indices here.
    auto row = std::dynamic_pointer_cast<StackLayout>(grid->Children()[3]);
    auto send = std::dynamic_pointer_cast<Button>(row->Children()[0]);
    send->SendClicked();
    EXPECT_EQ(page->sendClicks, 1);
    EXPECT_EQ(page->lastSender, send.get());

    auto logo = std::dynamic_pointer_cast<Image>(grid->Children()[2]);
    auto tap = std::dynamic_pointer_cast<TapGestureRecognizer>(logo->GestureRecognizers()[0]);
    // The recognizer passes on the view it is given, so the handler sees the image as sender and
    // not the recognizer.
    tap->SendTapped(*logo);
    EXPECT_EQ(page->logoTaps, 1);
    EXPECT_EQ(page->lastSender, logo.get());
}

TEST_F(MarkupLoaderTest, ResourceLoaderHookSuppliesMarkupByTypeName) {
    // With no loader set there is no markup, which is an empty result and not an error.
    EXPECT_EQ(Markup::MarkupFor<SamplePage>(), std::nullopt);
    std::string askedFor;
    Markup::SetResourceLoader([&](std::string_view typeName) -> std::optional<std::string> {
        askedFor = typeName;
        // Matches only the end of the name, since the name asked for may carry a namespace. The
        // check on askedFor below pins it to what TypeName gives for the type.
        if (typeName.ends_with("SamplePage"))
            return std::string(SampleMarkup);
        return std::nullopt;
    });
    EXPECT_EQ(Markup::MarkupFor<SamplePage>(), std::string(SampleMarkup));
    EXPECT_EQ(askedFor, TypeName(typeid(SamplePage)));
    // The loader's own empty answer for an unknown name is passed through unchanged.
    EXPECT_EQ(Markup::MarkupFor("Screens::HomePage"), std::nullopt);
}

TEST_F(MarkupLoaderTest, ApplicationResourcesFromMarkup) {
    // Must come before Load: the iOS values, "A-Regular" and 40, are expected from the OnPlatform
    // elements in the markup.
    Device::SetRuntimePlatform(Device::iOS);
    auto app = std::make_shared<Application>();
    Markup::Load(*app, R"(<Application xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup">
  <Application.Resources>
    <ResourceDictionary>
      <OnPlatform x:Key="FontFamilyA" x:TypeArguments="x:String">
        <On Platform="iOS" Value="A-Regular"/>
        <On Platform="Android" Value="a_regular.ttf#A"/>
      </OnPlatform>
      <x:String x:Key="MainColumn">*</x:String>
      <Style x:Key="LabelStyleStrong" TargetType="Label">
        <Setter Property="FontFamily" Value="{StaticResource FontFamilyA}"/>
        <Setter Property="FontSize" Value="Large"/>
        <Setter Property="TextColor" Value="#011D49"/>
      </Style>
      <Style x:Key="EntryStyle" TargetType="Entry">
        <Setter Property="HeightRequest">
          <Setter.Value>
            <OnPlatform x:TypeArguments="x:Double" iOS="40" Android="45"/>
          </Setter.Value>
        </Setter>
      </Style>
    </ResourceDictionary>
  </Application.Resources>
</Application>)");

    auto& resources = app->Resources();
    // The font family, the column text and two styles. The OnPlatform element counts as one
    // resource under its key, not one for each platform.
    EXPECT_EQ(resources.Count(), 4u);
    EXPECT_EQ(resources.Get<std::string>("FontFamilyA"), "A-Regular");
    // The text stays a string; it is not turned into a star length while the resource is loaded.
    EXPECT_EQ(resources.Get<std::string>("MainColumn"), "*");

    auto strong = resources.Get<std::shared_ptr<Style>>("LabelStyleStrong");
    auto label = std::make_shared<Label>();
    label->SetStyle(strong);
    EXPECT_EQ(label->FontFamily(), "A-Regular");
    // The setter holds the word "Large", and the label must end up with the size that name has for
    // a label.
    EXPECT_EQ(label->FontSize(), Device::GetNamedSize(NamedSize::Large, label.get()));
    EXPECT_EQ(label->TextColor(), Color::FromHex("#011D49"));

    auto entry = std::make_shared<Entry>();
    entry->SetStyle(resources.Get<std::shared_ptr<Style>>("EntryStyle"));
    // The value comes from a nested OnPlatform element, so this also covers a setter whose value
    // is written as an element instead of an attribute.
    EXPECT_EQ(entry->HeightRequest(), 40);
    EXPECT_FALSE(strong->CanApplyTo(*entry));
}

// The line must match exactly, while path and reason only have to occur somewhere in the error's
// path and reason. A case can thus name just the part that matters, such as "#12" or
// "Grid.RowDefinitions/Label".
struct LoadErrorCase {
    const char* name;
    std::string body; // the page's content, from line 3 on
    int line;
    const char* path;
    const char* reason;
};

std::string PageWith(const std::string& body, const std::string& rootAttributes = "") {
    return R"(<ContentPage xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup" x:Class="SamplePage")" +
           rootAttributes + ">\n  <!-- line 2 -->\n" + body + "\n</ContentPage>";
}

TEST_F(MarkupLoaderTest, MalformedMarkupIsAnErrorNamingLineAndPathAndBuildsNothing) {
    const LoadErrorCase cases[] = {
        {"unknown type", "  <Grid>\n    <Labl/>\n  </Grid>", 4, "ContentPage/Grid/Labl", "unknown type 'Labl'"},
        {"unknown property", "  <StackLayout>\n    <Label/>\n    <Label Txt=\"A\"/>\n  </StackLayout>", 5,
         "ContentPage/StackLayout/Label[2]", "Label has no property or event 'Txt'"},
        {"unknown handler", "  <Button x:Name=\"Send\"\n          Clicked=\"OnNothing\"/>", 4,
         "ContentPage/Button#Send",
         "no handler 'OnNothing' for event 'Clicked'"},
        {"bad colour", "  <Label TextColor=\"#12\"/>", 3, "ContentPage/Label", "#12"},
        {"bad number", "  <Grid RowSpacing=\"wide\"/>", 3, "ContentPage/Grid", "wide"},
        {"unknown resource", "  <Label Style=\"{StaticResource Nope}\"/>", 3, "ContentPage/Label",
         "no resource 'Nope'"},
        {"resource of the wrong type", "  <Label TextColor=\"{StaticResource LabelStyleStrong}\"/>", 3,
         "ContentPage/Label", "TextColor"},
        {"style for another type", "  <Entry Style=\"{StaticResource LabelStyleStrong}\"/>", 3, "ContentPage/Entry",
         "cannot be applied"},
        {"bad binding mode", "  <Label Text=\"{Binding Title, Mode=Sideways}\"/>", 3, "ContentPage/Label",
         "Sideways"},
        {"unknown attached property", "  <Grid>\n    <Label Grid.Rw=\"1\"/>\n  </Grid>", 4, "ContentPage/Grid/Label",
         "'Grid.Rw'"},
        {"negative row", "  <Grid>\n    <Label Grid.Row=\"-1\"/>\n  </Grid>", 4, "ContentPage/Grid/Label", "Row"},
        {"name given twice", "  <Grid x:Name=\"A\">\n    <Label x:Name=\"A\"/>\n  </Grid>", 4,
         "ContentPage/Grid#A/Label#A", "'A' is given twice"},
        {"two contents", "  <Label/>\n  <Label/>", 4, "ContentPage/Label[2]", "one content view"},
        {"content of the wrong type", "  <RowDefinition/>", 3, "ContentPage/RowDefinition", "Content"},
        {"wrong collection item", "  <Grid>\n    <Grid.RowDefinitions>\n      <Label/>\n    </Grid.RowDefinitions>\n"
                                  "  </Grid>",
         5, "Grid.RowDefinitions/Label", "cannot hold a Label"},
        {"unknown property element", "  <Grid>\n    <Grid.Rows/>\n  </Grid>", 4, "ContentPage/Grid/Grid.Rows",
         "no property 'Grid.Rows'"},
        {"text where no text goes", "  <Grid>text</Grid>", 3, "ContentPage/Grid", "takes no text"},
        {"key outside resources", "  <Label x:Key=\"K\"/>", 3, "ContentPage/Label", "x:Key"},
        {"not well-formed", "  <Grid>\n  </Label>", 4, "", "not well-formed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto page = std::make_shared<SamplePage>(std::nullopt);
        // The page was built with content. Clearing it first means that the check after the failed
        // load can only pass if the load added nothing.
        page->SetContent(nullptr);
        try {
            // No handlers are passed, so the name in the "unknown handler" case cannot be found.
            Markup::Load(*page, PageWith(c.body));
            // Reached only if Load did not throw. It records a failure without stopping, so the
            // remaining cases still run.
            ADD_FAILURE() << "no error";
        } catch (const MarkupError& error) {
            EXPECT_EQ(error.Line(), c.line) << error.what();
            EXPECT_NE(error.ElementPath().find(c.path), std::string::npos) << error.what();
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos) << error.what();
        }
        EXPECT_EQ(page->Content(), nullptr);
    }
}

TEST_F(MarkupLoaderTest, RootIsLeftAsItWasWhenALateRootChangeFails) {
    auto page = std::make_shared<SamplePage>(std::nullopt);
    // The pointer is kept besides the description, because a rebuilt but equal tree would give the
    // same text. Only the pointer shows that the old content stayed in place.
    auto content = page->Content();
    auto before = Describe(*page);
    // The colour, the name and the content would all apply; the root's style cannot.
    auto markup = PageWith("  <Label x:Name=\"Fresh\"/>", R"( x:Name="Root" BackgroundColor="Red" Title="New")"
                                                          R"( Style="{StaticResource LabelStyleStrong}")");
    try {
        Markup::Load(*page, markup);
        ADD_FAILURE() << "no error";
    } catch (const MarkupError& error) {
        // The style sits on the root tag, which is the first line of the text from PageWith.
        EXPECT_EQ(error.Line(), 1) << error.what();
        EXPECT_NE(error.Reason().find("cannot be applied"), std::string::npos) << error.what();
    }
    EXPECT_EQ(Describe(*page), before);
    EXPECT_EQ(page->Content(), content);
    EXPECT_EQ(page->Name(), "");
    EXPECT_EQ(page->Title(), "");
}

// The root already exists when markup is loaded into it, so the markup has to fit it. The three
// cases differ in what is wrong: a known type that is not the page's, the right type for another
// class, and a type that is not known.
TEST_F(MarkupLoaderTest, RootMustBeOfTheMarkupsType) {
    auto page = std::make_shared<SamplePage>(std::nullopt);
    const std::pair<std::string, const char*> cases[] = {
        {R"(<ContentView xmlns="urn:platform-forms"/>)", "describes a ContentView"},
        {R"(<ContentPage xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup" x:Class="Screens.HomePage"/>)",
         "for class 'Screens.HomePage'"},
        {R"(<Widget xmlns="urn:platform-forms"/>)", "unknown type 'Widget'"},
    };
    for (const auto& [markup, reason] : cases) {
        SCOPED_TRACE(markup);
        try {
            Markup::Load(*page, markup);
            ADD_FAILURE() << "no error";
        } catch (const MarkupError& error) {
            // Each markup here is a single line, so 1 is the only line an error can name.
            EXPECT_EQ(error.Line(), 1);
            EXPECT_NE(error.Reason().find(reason), std::string::npos) << error.what();
        }
    }
}

} // namespace
