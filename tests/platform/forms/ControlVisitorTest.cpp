/*
 * Checks that visiting a control through a base reference calls the overload for its real platform
 * type. One visitor returns a name for each control type, another changes the control and returns
 * nothing. Overload resolution picks the closest match, so a visitor may handle a whole group
 * through a base class. The assertions at the end test at compile time that a visitor covering too
 * little is rejected.
 */
#include "platform/forms/ControlVisitor.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Platform::Forms {
namespace {

// Names each control type it is given; the base-class overloads show that a visitor may group controls.
struct Namer {
    // The overloads take const references and share one return type, so a visit yields a string
    // whichever of them is called.
    std::string operator()(const Label&) const { return "Label"; }
    std::string operator()(const Button&) const { return "Button"; }
    std::string operator()(const Entry&) const { return "Entry"; }
    std::string operator()(const Picker&) const { return "Picker"; }
    std::string operator()(const DatePicker&) const { return "DatePicker"; }
    std::string operator()(const Image&) const { return "Image"; }
    std::string operator()(const BoxView&) const { return "BoxView"; }
    std::string operator()(const Grid&) const { return "Grid"; }
    std::string operator()(const StackLayout&) const { return "StackLayout"; }
    std::string operator()(const AbsoluteLayout&) const { return "AbsoluteLayout"; }
    std::string operator()(const ContentView&) const { return "ContentView"; }
    std::string operator()(const ScrollView&) const { return "ScrollView"; }
    std::string operator()(const ContentPage&) const { return "ContentPage"; }
    std::string operator()(const NavigationPage&) const { return "NavigationPage"; }
};

// A view of the app and a page of the app are visited as the platform types they derive from.
class AppView : public ContentView {};
// Has no overload of its own in Namer, so its row expects "ContentPage".
class AppPage : public ContentPage {};

TEST(ControlVisitorTest, EachControlReachesItsOwnOverload) {
    struct Row {
        const char* expected;
        // Returns the base pointer, which hides the concrete type from the compiler. The visit
        // must then find it at run time.
        std::function<std::shared_ptr<VisualElement>()> make;
    };
    // The last two rows use the app's derived types and expect the names of their platform bases.
    const std::vector<Row> rows = {
        {"Label", [] { return std::make_shared<Label>(); }},
        {"Button", [] { return std::make_shared<Button>(); }},
        {"Entry", [] { return std::make_shared<Entry>(); }},
        {"Picker", [] { return std::make_shared<Picker>(); }},
        {"DatePicker", [] { return std::make_shared<DatePicker>(); }},
        {"Image", [] { return std::make_shared<Image>(); }},
        {"BoxView", [] { return std::make_shared<BoxView>(); }},
        {"Grid", [] { return std::make_shared<Grid>(); }},
        {"StackLayout", [] { return std::make_shared<StackLayout>(); }},
        {"AbsoluteLayout", [] { return std::make_shared<AbsoluteLayout>(); }},
        {"ContentView", [] { return std::make_shared<ContentView>(); }},
        {"ScrollView", [] { return std::make_shared<ScrollView>(); }},
        {"ContentPage", [] { return std::make_shared<ContentPage>(); }},
        {"NavigationPage", [] { return std::make_shared<NavigationPage>(std::make_shared<ContentPage>()); }},
        {"ContentView", [] { return std::make_shared<AppView>(); }},
        {"ContentPage", [] { return std::make_shared<AppPage>(); }},
    };
    for (const auto& row : rows) {
        auto element = row.make();
        // Visiting through a const reference matches Namer, whose overloads accept const controls.
        EXPECT_EQ(VisitControl(std::as_const(*element), Namer{}), row.expected);
    }
}

TEST(ControlVisitorTest, MutableVisitorChangesTheControlAndMayReturnNothing) {
    // A control on the stack will do, since the visit takes a plain reference and needs no shared
    // ownership.
    Label label;
    int others = 0;
    // A Label fits both the first and the second lambda, and the exact type wins over the
    // conversion to its base. A Grid has just the View lambda to go to.
    auto setText = Overloaded{[](Label& l) { l.SetText("visited"); }, [&](View&) { ++others; }, [&](Page&) { ++others; }};
    VisitControl(label, setText);
    EXPECT_EQ(label.Text(), "visited");
    Grid grid;
    VisitControl(grid, setText);
    // The count of 1 comes from the grid; 2 would mean that the label had also reached the general
    // View case.
    EXPECT_EQ(others, 1);
}

// A visitor that leaves out a control does not compile; these pin that check.
using MissingNavigationPage = Overloaded<std::function<void(View&)>, std::function<void(ContentPage&)>>;
// A NavigationPage is neither a View nor a ContentPage, so neither function accepts it and the
// check must answer no.
static_assert(!Detail::HandlesEveryControl<MissingNavigationPage, false>);
using ViewsAndPages = Overloaded<std::function<void(View&)>, std::function<void(Page&)>>;
// The two base classes together cover the controls, so a visitor need not name them one by one.
static_assert(Detail::HandlesEveryControl<ViewsAndPages, false>);
// The second argument selects const access. A const control cannot bind to View& or Page&, so the
// same visitor fails here.
static_assert(!Detail::HandlesEveryControl<ViewsAndPages, true>, "a reading visit hands out const references");
// The visitor interface leaves functions pure virtual, so it can't be created without a class that
// implements them.
static_assert(std::is_abstract_v<ControlVisitor>);

} // namespace
} // namespace Platform::Forms
