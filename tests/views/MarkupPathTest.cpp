#include "ViewTestSupport.h"

#include "app/Texts.h"
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Button.h"
#include "platform/forms/Grid.h"
#include "platform/forms/MessagingCenter.h"
#include "platform/forms/Style.h"
#include "platform/forms/markup/Markup.h"
#include "views/DetailCardView.h"
#include "views/FormFieldViews.h"
#include "views/PageHeaderView.h"
#include "views/PeriodRowView.h"
#include "views/ScannerOverlayView.h"

#include <map>
#include <string>

namespace ViewTests {
namespace {

using namespace Platform::Forms;

// Each view's tree as its markup describes it: what the class builds in code must be the same tree.
constexpr const char* HeaderMarkup = R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup"
             BackgroundColor="#BFC4CB">
  <Grid RowSpacing="0">
    <Grid.RowDefinitions>
      <RowDefinition Height="{OnPlatform iOS=24, Android=10}"/>
      <RowDefinition Height="44"/>
      <RowDefinition Height="6"/>
    </Grid.RowDefinitions>
    <Grid.ColumnDefinitions>
      <ColumnDefinition Width="60"/>
      <ColumnDefinition Width="*"/>
      <ColumnDefinition Width="60"/>
    </Grid.ColumnDefinitions>
    <Image x:Name="LogoImage" Grid.Row="1" Source="logo.png" Margin="5" HorizontalOptions="Start"/>
    <Label Grid.Row="1" Grid.Column="1" Text="{Binding Title, Mode=OneWay}" HorizontalTextAlignment="Center"
           VerticalTextAlignment="Center" VerticalOptions="Fill" TextColor="#003B59" FontSize="24"
           FontFamily="HelveticaNeue-Bold"/>
    <BoxView Grid.Row="2" Grid.ColumnSpan="3" BackgroundColor="{Binding BarColor, Mode=OneWay}"/>
  </Grid>
</ContentView>)";

constexpr const char* CardMarkup = R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup"
             BackgroundColor="{Binding CardColor, Mode=OneWay}">
  <Grid RowSpacing="0">
    <Grid.RowDefinitions>
      <RowDefinition Height="40"/>
      <RowDefinition Height="40"/>
      <RowDefinition Height="22"/>
      <RowDefinition Height="22"/>
      <RowDefinition Height="22"/>
      <RowDefinition Height="22"/>
      <RowDefinition Height="Auto"/>
      <RowDefinition Height="Auto"/>
      <RowDefinition Height="1"/>
    </Grid.RowDefinitions>
    <Grid.ColumnDefinitions>
      <ColumnDefinition Width="1.5*"/>
      <ColumnDefinition Width="*"/>
      <ColumnDefinition Width="1.5*"/>
    </Grid.ColumnDefinitions>
    <Label Style="{StaticResource LabelStyleStrong}" Text="{Binding Item.Reference, Mode=OneWay}" Margin="2,2,0,0"/>
    <Label Grid.Column="1" Style="{StaticResource LabelStyleStrong}"
           Text="{Binding Item.Date, Mode=OneWay, StringFormat='{0:yyyy-MM-dd HH:mm}'}"
           HorizontalTextAlignment="Center" Margin="0,2,0,0"/>
    <Label Grid.Column="2" Style="{StaticResource LabelStyleStrong}" Text="{Binding Item.Status, Mode=OneWay}"
           HorizontalTextAlignment="End" Margin="0,2,2,0"/>
    <Label Grid.Row="1" Grid.ColumnSpan="2" Style="{StaticResource LabelStyleCard}"
           Text="{Binding Item.Category, Mode=OneWay}" Margin="0,2,2,0"/>
    <Label Grid.Row="1" Grid.Column="1" Grid.ColumnSpan="2" Style="{StaticResource LabelStyleCard}"
           Text="{Binding Item.Unit, Mode=OneWay}" HorizontalTextAlignment="End" Margin="0,2,2,0"/>
    <Label Grid.Row="2" Grid.ColumnSpan="3" Style="{StaticResource LabelStyleValue}"
           Text="{Binding Item.Name, Mode=OneWay}" Margin="2,0,0,0"/>
    <Label Grid.Row="3" Grid.ColumnSpan="3" Style="{StaticResource LabelStyleValue}"
           Text="{Binding Item.Description, Mode=OneWay}" Margin="2,0,0,0"/>
    <Label Grid.Row="4" Grid.ColumnSpan="3" Style="{StaticResource LabelStyleValue}"
           Text="{Binding Item.Address, Mode=OneWay}" Margin="2,0,0,0"/>
    <Label Grid.Row="5" Grid.ColumnSpan="3" Style="{StaticResource LabelStyleValue}"
           Text="{Binding Item.Note, Mode=OneWay}" Margin="2,0,0,0"/>
    <StackLayout x:Name="LinesLayout" Grid.Row="6" Grid.ColumnSpan="3" Margin="20,10,2,10"/>
    <Button x:Name="ActionButton" Grid.Row="7" Grid.ColumnSpan="3" Text="Mark as done" HorizontalOptions="End"
            Clicked="OnActionClicked"/>
    <BoxView Grid.Row="8" Grid.ColumnSpan="3" BackgroundColor="#CCCCCC"/>
  </Grid>
</ContentView>)";

constexpr const char* PeriodRowMarkup = R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup">
  <Grid RowSpacing="0">
    <Grid.RowDefinitions>
      <RowDefinition Height="40"/>
      <RowDefinition Height="1"/>
    </Grid.RowDefinitions>
    <Grid.ColumnDefinitions>
      <ColumnDefinition Width="150"/>
      <ColumnDefinition Width="90"/>
      <ColumnDefinition Width="*"/>
    </Grid.ColumnDefinitions>
    <Label x:Name="LeadLabel" Style="{StaticResource LabelStyleStrong}" Text="Period"/>
    <Label x:Name="AmountLabel" Grid.Column="1" Style="{StaticResource LabelStyleValue}" Text="Amount"/>
    <Label x:Name="TextLabel" Grid.Column="2" Style="{StaticResource LabelStyleValue}" Text="Text"/>
    <BoxView Grid.Row="1" Grid.ColumnSpan="3" BackgroundColor="#CCCCCC"/>
  </Grid>
</ContentView>)";

constexpr const char* InputFieldMarkup = R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup">
  <Grid BackgroundColor="White" Margin="0" RowSpacing="0">
    <Grid.RowDefinitions>
      <RowDefinition Height="50"/>
    </Grid.RowDefinitions>
    <Grid.ColumnDefinitions>
      <ColumnDefinition Width="*"/>
      <ColumnDefinition Width="*"/>
    </Grid.ColumnDefinitions>
    <Label Style="{StaticResource LabelStyleStrong}" Text="{Binding Label, Mode=OneWay}" VerticalTextAlignment="Center"/>
    <Entry x:Name="ValueEntry" Grid.Column="1" Text="{Binding Text}" IsEnabled="{Binding IsEditable, Mode=OneWay}"/>
    <Picker x:Name="ValuePicker" Grid.Column="1" ItemsSource="{Binding Options, Mode=OneWay}"
            SelectedIndex="{Binding SelectedIndex}" IsVisible="False"/>
  </Grid>
</ContentView>)";

constexpr const char* ScannerOverlayMarkup = R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup">
  <Grid HorizontalOptions="Fill" VerticalOptions="Fill" RowSpacing="0" ColumnSpacing="0">
    <Grid.RowDefinitions>
      <RowDefinition x:Name="TopRow" Height="50"/>
      <RowDefinition Height="50"/>
      <RowDefinition Height="70"/>
      <RowDefinition Height="*"/>
      <RowDefinition Height="70"/>
    </Grid.RowDefinitions>
    <Grid.ColumnDefinitions>
      <ColumnDefinition Width="*"/>
    </Grid.ColumnDefinitions>
    <StackLayout Grid.Row="1" Orientation="Horizontal" Margin="15,0,15,0" Padding="0">
      <Button Text="Back" WidthRequest="120" Clicked="OnFirstButtonClicked"/>
      <Button Text="Light" HorizontalOptions="EndAndExpand" WidthRequest="120" Clicked="OnSecondButtonClicked"/>
    </StackLayout>
    <Label Grid.Row="2" Text="{Binding TopText, Mode=OneWay}" HorizontalTextAlignment="Center"
           VerticalTextAlignment="Center" TextColor="White"/>
    <Label Grid.Row="4" Text="{Binding BottomText, Mode=OneWay}" HorizontalTextAlignment="Center"
           VerticalTextAlignment="Center" TextColor="White"/>
  </Grid>
</ContentView>)";

// Every property that the views set, and the grid's attached ones, so a description covers the whole tree.
constexpr const char* DescribedProperties[] = {
    "Text", "FontSize", "TextColor", "FontFamily", "FontAttributes", "HorizontalTextAlignment", "VerticalTextAlignment",
    "Keyboard", "Source", "Aspect", "SelectedIndex", "ItemsSource", "Format", "IsVisible", "IsEnabled",
    "BackgroundColor", "HeightRequest", "WidthRequest", "Style", "Margin", "HorizontalOptions", "VerticalOptions",
    "Padding", "RowSpacing", "ColumnSpacing", "Orientation", "Height", "Width", "NumberOfTapsRequired"};

std::string DescribeValue(const BindableObject& object, const BindableProperty& property) {
    if (auto* binding = object.GetBinding(property))
        return "{Binding " + binding->Path + " " + ToString(binding->Mode) + " '" + binding->StringFormat + "'}";
    auto value = object.GetValue(property);
    if (value.Is<std::shared_ptr<Style>>()) {
        for (const auto& [key, resource] : Application::Current()->Resources())
            if (resource == value)
                return "style " + key;
        return "a style of no key";
    }
    return value.ToText();
}

// The element, its properties that are bound or differ from their defaults, and its children, one a line.
void Describe(const Element& element, const std::string& indent, std::string& out) {
    out += indent + TypeName(typeid(element)) + "#" + element.Name() + "\n";
    auto describe = [&](const BindableProperty& property) {
        if (element.GetBinding(property) || !(element.GetValue(property) == property.DefaultValue()))
            out += indent + "  " + property.Name() + "=" + DescribeValue(element, property) + "\n";
    };
    for (const char* name : DescribedProperties)
        if (auto* property = element.FindProperty(name))
            describe(*property);
    for (const auto* attached : {&Grid::RowProperty(), &Grid::ColumnProperty(), &Grid::RowSpanProperty(),
                                 &Grid::ColumnSpanProperty()})
        describe(*attached);
    // A grid built in code makes its definitions only when asked for them, and markup makes them as it reads:
    // both trees are compared with theirs made.
    if (const auto* grid = dynamic_cast<const Grid*>(&element)) {
        grid->RowDefinitions();
        grid->ColumnDefinitions();
    }
    for (const auto& child : element.LogicalChildren())
        Describe(*child, indent + "  ", out);
}

std::string Describe(const Element& root) {
    std::string out;
    Describe(root, "", out);
    return out;
}

class MarkupPathTest : public ViewTest {
protected:
    ~MarkupPathTest() override { Markup::SetResourceLoader({}); }

    // From now on the resource loader supplies this markup for views of type T.
    template <class T>
    void Supply(const char* markup) {
        markups_[TypeName(typeid(T))] = markup;
        Markup::SetResourceLoader([this](std::string_view type) -> std::optional<std::string> {
            auto found = markups_.find(std::string(type));
            if (found == markups_.end())
                return std::nullopt;
            return found->second;
        });
    }

    // The view built in code and the view loaded from its markup describe the same tree.
    template <class T>
    std::shared_ptr<T> LoadedLikeBuilt(const char* markup) {
        auto built = std::make_shared<T>();
        Supply<T>(markup);
        auto loaded = std::make_shared<T>();
        EXPECT_EQ(Describe(*loaded), Describe(*built)) << TypeName(typeid(T));
        return loaded;
    }

private:
    std::map<std::string, std::string> markups_;
};

TEST_F(MarkupPathTest, HeaderFromMarkupFindsItsLogoForTheDoubleTap) {
    auto header = LoadedLikeBuilt<PageHeaderView>(HeaderMarkup);
    Show(header);
    int published = 0;
    MessagingCenter::Subscribe<PageHeaderView>(this, Texts::HeaderDoubleTappedMessage,
                                               [&](PageHeaderView&) { ++published; });
    driver.Tap(*header->LogoImage, 2);
    EXPECT_EQ(published, 1);
    MessagingCenter::Unsubscribe<PageHeaderView>(this, Texts::HeaderDoubleTappedMessage);
}

TEST_F(MarkupPathTest, CardFromMarkupFillsItsLinesAndAsksBeforeItsAction) {
    auto card = LoadedLikeBuilt<DetailCardView>(CardMarkup);
    auto entry = std::make_shared<KVAR::ApiModels::KvarRecord04>();
    entry->Lines = std::vector<KVAR::ApiModels::KvarRecord05>(2);
    card->SetParentRecord(std::make_shared<KVAR::ApiModels::ItemRecord>());
    card->SetItem(entry);
    Show(card);
    EXPECT_EQ(card->LinesLayout->Children().Count(), 2u);

    driver.Click(*card->ActionButton);
    ASSERT_EQ(driver.Dialogs().PendingCount(), 1u);
    EXPECT_EQ(driver.Dialogs().Pending()->Message, Texts::CardActionQuestion);
    driver.Confirm(false);
}

TEST_F(MarkupPathTest, RowAndFieldFromMarkupWorkThroughTheirNamedElements) {
    auto row = LoadedLikeBuilt<PeriodRowView>(PeriodRowMarkup);
    auto request = std::make_shared<KVAR::ApiModels::PeriodRequest>();
    request->Text = "Leave";
    row->SetItem(request);
    EXPECT_EQ(row->TextLabel->Text(), "Leave");

    auto input = LoadedLikeBuilt<InputFieldView>(InputFieldMarkup);
    Show(input);
    driver.Type(*input->ValueEntry, "Sick");
    EXPECT_EQ(input->Text(), "Sick");
    input->SetOptions({"Leave", "Sick"});
    EXPECT_EQ(input->ValuePicker->SelectedIndex(), 1);
}

TEST_F(MarkupPathTest, ScannerOverlayFromMarkupRaisesItsEventsAndBindsItsOwnProperties) {
    auto overlay = LoadedLikeBuilt<ScannerOverlayView>(ScannerOverlayMarkup);
    Show(overlay);
    EXPECT_EQ(overlay->TopRow->Name(), Texts::TopRowName);
    overlay->SetTopText("Scan");
    EXPECT_EQ(driver.FindAll<Label>().at(0)->Text(), "Scan");

    BindableObject* sender = nullptr;
    auto subscription =
        overlay->SecondButtonClicked.Subscribe([&](BindableObject& from, const EventArgs&) { sender = &from; });
    driver.Click(*driver.FindAll<Button>().at(1));
    EXPECT_EQ(sender, overlay.get());
    subscription.Unsubscribe();
}

TEST_F(MarkupPathTest, PageMarkupNamesTheViewsByTheirClass) {
    auto content = std::make_shared<ContentView>();
    Markup::Load(*content, R"(<ContentView xmlns="urn:platform-forms" xmlns:x="urn:platform-forms:markup">
  <StackLayout>
    <PageHeaderView x:Name="Header" Title="Records" BarColor="#1DBAEA"/>
    <InputFieldView x:Name="Remark" Label="Remark" IsEditable="False"/>
  </StackLayout>
</ContentView>)");
    auto header = content->FindByName<PageHeaderView>("Header");
    ASSERT_TRUE(header);
    EXPECT_EQ(header->Title(), "Records");
    EXPECT_EQ(header->BarColor(), Color::FromHex(Texts::SecondaryBarColour));
    auto remark = content->FindByName<InputFieldView>("Remark");
    ASSERT_TRUE(remark);
    EXPECT_EQ(remark->Label(), "Remark");
    EXPECT_FALSE(remark->ValueEntry->IsEnabled());
}

} // namespace
} // namespace ViewTests
