#include "ViewTestSupport.h"

#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/BoxView.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/GridDefinitions.h"
#include "platform/forms/Image.h"
#include "platform/forms/Label.h"
#include "platform/forms/MemberRegistry.h"
#include "platform/forms/NavigationPage.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TextElement.h"
#include "platform/forms/TypeRegistry.h"
#include "platform/scanner/LandscapeScannerPage.h"
#include "platform/scanner/ScannerDefaultOverlay.h"
#include "views/BusyOverlayView.h"
#include "views/DetailCardView.h"
#include "views/DetailGridView.h"
#include "views/FormFieldViews.h"
#include "views/PageHeaderView.h"
#include "views/PeriodRowView.h"
#include "views/QuantityRowView.h"
#include "views/ScannerOverlayView.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ViewTests {
namespace {

using namespace Platform::Forms;

// One element of every built-in type and view (the application is the running app); the check below fails for a
// registered member that none of them carries, so a new type joins this list.
std::vector<std::shared_ptr<BindableObject>> OneOfEachType() {
    return {std::make_shared<Label>(), std::make_shared<Button>(), std::make_shared<Entry>(),
            std::make_shared<Picker>(), std::make_shared<DatePicker>(), std::make_shared<Image>(),
            std::make_shared<BoxView>(), std::make_shared<Grid>(), std::make_shared<RowDefinition>(),
            std::make_shared<ColumnDefinition>(), std::make_shared<StackLayout>(), std::make_shared<AbsoluteLayout>(),
            std::make_shared<ScrollView>(), std::make_shared<ContentView>(), std::make_shared<TapGestureRecognizer>(),
            std::make_shared<ContentPage>(), std::make_shared<NavigationPage>(std::make_shared<ContentPage>()),
            std::make_shared<Platform::Scanner::LandscapeScannerPage>(),
            std::make_shared<Platform::Scanner::ScannerDefaultOverlay>(), std::make_shared<BusyOverlayView>(),
            std::make_shared<CaptionView>(), std::make_shared<DateFieldView>(), std::make_shared<TextFieldView>(),
            std::make_shared<InputFieldView>(), std::make_shared<DetailCardView>(),
            std::make_shared<DetailGridView>(), std::make_shared<PageHeaderView>(), std::make_shared<PeriodRowView>(),
            std::make_shared<QuantityRowView>(), std::make_shared<ScannerOverlayView>()};
}

std::string NameOf(const BindableObject& element) { return element.ToString(); }

using MemberLookupTest = ViewTest;

TEST_F(MemberLookupTest, EveryRegisteredPropertyAndEventIsFoundByNameOnEveryElementOfItsClass) {
    auto elements = OneOfEachType();
    elements.push_back(app);
    int properties = 0;
    MemberRegistry::ForEachProperty([&](const MemberRegistry::PropertyEntry& entry) {
        const auto& property = entry.Property();
        ++properties;
        bool carried = false;
        for (const auto& element : elements) {
            if (!entry.IsInstance(*element))
                continue;
            carried = true;
            EXPECT_EQ(element->FindProperty(property.Name()), &property) << NameOf(*element) << "." << property.Name();
        }
        EXPECT_TRUE(carried) << property.DeclaringType() << "." << property.Name() << " is on none of the elements";
    });
    EXPECT_GT(properties, 0);

    MemberRegistry::ForEachEvent([&](const MemberRegistry::EventEntry& entry) {
        bool carried = false;
        for (const auto& element : elements) {
            auto* event = entry.Event(*element);
            if (!event)
                continue;
            carried = true;
            EXPECT_EQ(element->FindEvent(entry.Name), event) << NameOf(*element) << "." << entry.Name;
        }
        EXPECT_TRUE(carried) << "event " << entry.Name << " is on none of the elements";
    });
}

TEST_F(MemberLookupTest, EachNameResolvesThroughOneRegistrationOnEveryElement) {
    auto elements = OneOfEachType();
    elements.push_back(app);
    std::vector<MemberRegistry::PropertyEntry> properties;
    MemberRegistry::ForEachProperty([&](const MemberRegistry::PropertyEntry& entry) { properties.push_back(entry); });
    std::vector<MemberRegistry::EventEntry> events;
    MemberRegistry::ForEachEvent([&](const MemberRegistry::EventEntry& entry) { events.push_back(entry); });
    for (const auto& element : elements) {
        std::map<std::string, int> propertyRegistrations;
        for (const auto& entry : properties)
            if (entry.IsInstance(*element))
                ++propertyRegistrations[entry.Property().Name()];
        for (const auto& [name, count] : propertyRegistrations)
            EXPECT_EQ(count, 1) << NameOf(*element) << "." << name << " is registered more than once";
        std::map<std::string, int> eventRegistrations;
        for (const auto& entry : events)
            if (entry.Event(*element))
                ++eventRegistrations[std::string(entry.Name)];
        for (const auto& [name, count] : eventRegistrations)
            EXPECT_EQ(count, 1) << NameOf(*element) << "." << name << " is registered more than once";
    }
}

// The text controls share some members and not others; each finds by name exactly the ones it carries.
TEST_F(MemberLookupTest, TextControlsFindTheTextMembersTheyCarryAndNoOthers) {
    auto label = std::make_shared<Label>();
    auto button = std::make_shared<Button>();
    auto entry = std::make_shared<Entry>();
    struct Case {
        BindableObject* control;
        const char* name;
        const BindableProperty* expected;
    };
    const Case cases[] = {
        {label.get(), "Text", &Label::TextProperty()},
        {button.get(), "Text", &Button::TextProperty()},
        {entry.get(), "Text", &Entry::TextProperty()},
        {label.get(), "FontSize", &Label::FontSizeProperty()},
        {button.get(), "FontSize", &Button::FontSizeProperty()},
        {entry.get(), "FontSize", &Entry::FontSizeProperty()},
        {label.get(), "TextColor", &TextElement::TextColorProperty()},
        {button.get(), "TextColor", &TextElement::TextColorProperty()},
        {entry.get(), "TextColor", &TextElement::TextColorProperty()},
        {label.get(), "FontFamily", &TextElement::FontFamilyProperty()},
        {button.get(), "FontFamily", &TextElement::FontFamilyProperty()},
        {entry.get(), "FontFamily", &TextElement::FontFamilyProperty()},
        {label.get(), "FontAttributes", &TextElement::FontAttributesProperty()},
        {button.get(), "FontAttributes", &TextElement::FontAttributesProperty()},
        {entry.get(), "FontAttributes", nullptr},
        {label.get(), "HorizontalTextAlignment", &TextElement::HorizontalTextAlignmentProperty()},
        {button.get(), "HorizontalTextAlignment", nullptr},
        {entry.get(), "HorizontalTextAlignment", &TextElement::HorizontalTextAlignmentProperty()},
        {label.get(), "VerticalTextAlignment", &Label::VerticalTextAlignmentProperty()},
        {button.get(), "VerticalTextAlignment", nullptr},
        {entry.get(), "VerticalTextAlignment", nullptr},
        {entry.get(), "Placeholder", &Entry::PlaceholderProperty()},
        {button.get(), "Placeholder", nullptr},
        {button.get(), "BorderColor", &Button::BorderColorProperty()},
        {label.get(), "BorderColor", nullptr},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.control->FindProperty(c.name), c.expected) << NameOf(*c.control) << "." << c.name;

    // The accessors and the look-up by name reach the same value.
    label->SetTextColor(Color::White());
    entry->SetHorizontalTextAlignment(TextAlignment::End);
    const auto* textColor = label->FindProperty("TextColor");
    const auto* alignment = entry->FindProperty("HorizontalTextAlignment");
    ASSERT_TRUE(textColor && alignment);
    EXPECT_EQ(label->GetValue<Color>(*textColor), Color::White());
    EXPECT_EQ(entry->GetValue<TextAlignment>(*alignment), TextAlignment::End);
}

// Markup names a type before any object of it exists, so each element type of the framework and of the app's
// views must be known by its class name once the start-up registrations have run.
TEST_F(MemberLookupTest, MarkupKnowsEveryFrameworkElementAndViewByItsClassName) {
    constexpr std::string_view frameworkPrefix = "Platform::Forms::";
    for (const auto& element : OneOfEachType()) {
        std::string name = NameOf(*element);
        if (name.starts_with(frameworkPrefix))
            name.erase(0, frameworkPrefix.size());
        else if (name.find("::") != std::string::npos)
            continue; // a component's own element (the scanner's), never named in markup
        const auto* type = TypeRegistry::Instance().Find(name);
        ASSERT_NE(type, nullptr) << name << " is not registered as a type";
        EXPECT_TRUE(type->IsInstance(*element)) << name;
    }
}

TEST_F(MemberLookupTest, NamesResolveOnlyOnTheClassesThatHaveThem) {
    auto label = std::make_shared<Label>();
    auto entry = std::make_shared<Entry>();
    auto button = std::make_shared<Button>();
    auto contentView = std::make_shared<ContentView>();
    auto card = std::make_shared<DetailCardView>();

    EXPECT_EQ(label->FindProperty("Text"), &Label::TextProperty());
    EXPECT_EQ(entry->FindProperty("Text"), &Entry::TextProperty());
    EXPECT_EQ(label->FindProperty("Placeholder"), nullptr);
    EXPECT_EQ(label->FindProperty("TextColor"), &Entry::TextColorProperty()); // shared by the text controls
    EXPECT_EQ(contentView->FindProperty("Padding"), &Layout::PaddingProperty());
    EXPECT_EQ(card->FindProperty("CardColor"), &DetailCardView::CardColorProperty());
    EXPECT_EQ(card->FindProperty("IsVisible"), &VisualElement::IsVisibleProperty()); // from a base class
    EXPECT_EQ(label->FindProperty("CardColor"), nullptr);
    EXPECT_EQ(label->FindProperty("Row"), nullptr); // attached properties are named through their type

    EXPECT_EQ(button->FindEvent("Clicked"), &button->Clicked);
    EXPECT_EQ(label->FindEvent("Clicked"), nullptr);
    EXPECT_EQ(entry->FindEvent("PropertyChanged"), &entry->PropertyChanged);
}

} // namespace
} // namespace ViewTests
