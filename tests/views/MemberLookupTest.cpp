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

#include <memory>
#include <string>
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
