/*
 * Covers the element tree without an application or a driver: who owns a child, how parent links
 * and name scopes behave, how grid tracks come from lengths, how a binding context passes down,
 * and how controls take user input. The tests build a few shared elements, change them, and read
 * back parents, values and recorded events. The registry tests at the end create elements by type
 * name and set properties from markup text, and they register the built-in types before any
 * lookup. The longer checks are tables run in a loop, with the row's details in the failure
 * message.
 */
#include "platform/forms/AbsoluteLayout.h"
#include "platform/forms/Button.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/GestureRecognizer.h"
#include "platform/forms/Grid.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picker.h"
#include "platform/forms/ScrollView.h"
#include "platform/forms/StackLayout.h"
#include "platform/forms/TypeRegistry.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Forms {
namespace {

TEST(ElementTreeTest, ChildrenAreOwnedAndCollectionsRaiseChanges) {
    auto stack = std::make_shared<StackLayout>();
    std::vector<NotifyCollectionChangedAction> actions;
    stack->Children().CollectionChanged.Subscribe(
        [&](BindableObject& sender, const NotifyCollectionChangedEventArgs& args) {
            // The sender is the layout that owns the collection, not the collection itself.
            EXPECT_EQ(&sender, stack.get());
            actions.push_back(args.Action);
        });
    auto first = std::make_shared<Label>();
    auto second = std::make_shared<Label>();
    stack->Children().Add(first);
    // An insert is announced as Add too, so a listener cannot take Add to mean the end of the
    // list.
    stack->Children().Insert(0, second);
    EXPECT_EQ(first->Parent(), stack.get());
    EXPECT_EQ(stack->Children()[0], second);

    auto other = std::make_shared<StackLayout>();
    EXPECT_THROW(other->Children().Add(first), std::logic_error) << "an element has one parent";
    // The refusal comes before the collection changes, so a failed Add leaves no entry behind.
    EXPECT_EQ(other->Children().Count(), 0u);

    stack->Children().Remove(first);
    EXPECT_EQ(first->Parent(), nullptr);
    // Clear announces a single Reset instead of one Remove per child, so a listener that tracks
    // children must drop them all on Reset.
    stack->Children().Clear();
    EXPECT_EQ(second->Parent(), nullptr);
    EXPECT_EQ(actions, (std::vector<NotifyCollectionChangedAction>{NotifyCollectionChangedAction::Add,
                                                                   NotifyCollectionChangedAction::Add,
                                                                   NotifyCollectionChangedAction::Remove,
                                                                   NotifyCollectionChangedAction::Reset}));
}

TEST(ElementTreeTest, ContentIsAdoptedAndReleased) {
    auto view = std::make_shared<ContentView>();
    auto first = std::make_shared<Label>();
    auto second = std::make_shared<Label>();
    std::vector<std::string> events;
    view->ChildAdded.Subscribe([&](BindableObject&, const ElementEventArgs&) { events.push_back("added"); });
    view->ChildRemoved.Subscribe([&](BindableObject&, const ElementEventArgs&) { events.push_back("removed"); });
    view->SetContent(first);
    // Replacing content releases the old child before it adopts the new one, hence "removed" ahead
    // of the second "added".
    view->SetContent(second);
    EXPECT_EQ(first->Parent(), nullptr);
    EXPECT_EQ(second->Parent(), view.get());
    EXPECT_EQ(events, (std::vector<std::string>{"added", "removed", "added"}));

    auto scroll = std::make_shared<ScrollView>();
    EXPECT_THROW(scroll->SetContent(second), std::logic_error);
    // The refused content is not kept, so the view that holds it remains its one parent.
    EXPECT_EQ(scroll->Content(), nullptr);
}

TEST(ElementTreeTest, ParentLinkEndsWithTheParent) {
    auto label = std::make_shared<Label>();
    {
        // The stack dies at the end of this block while the label lives on. The parent is handed
        // out as a raw pointer, so it has to be reset or it would dangle.
        auto stack = std::make_shared<StackLayout>();
        stack->Children().Add(label);
    }
    EXPECT_EQ(label->Parent(), nullptr);
}

TEST(ElementTreeTest, FindByNameSearchesTheNameScope) {
    auto grid = std::make_shared<Grid>();
    // A row definition is not a view, but it is a named element of the grid and is found like one.
    auto topRow = std::make_shared<RowDefinition>(GridLength(40));
    topRow->SetName("TopRow");
    grid->RowDefinitions().Add(topRow);
    auto stack = std::make_shared<StackLayout>();
    auto entry = std::make_shared<Entry>();
    entry->SetName("UserNameEntry");
    stack->Children().Add(entry);
    grid->Add(stack, 0, 1);
    auto view = std::make_shared<ContentView>();
    view->SetName("Header");
    // The scope covers what lies inside the view. The view's own name, "Header", still belongs to
    // the grid's scope, while "LogoImage" is found only from within.
    view->SetIsNameScope(true);
    auto logo = std::make_shared<Label>();
    logo->SetName("LogoImage");
    view->SetContent(logo);
    grid->Add(view, 0, 0);

    EXPECT_EQ(grid->FindByName<Entry>("UserNameEntry"), entry);
    EXPECT_EQ(grid->FindByName<RowDefinition>("TopRow"), topRow);
    EXPECT_EQ(entry->FindByName("TopRow"), topRow) << "searched from the top of the scope";
    EXPECT_EQ(grid->FindByName("Header"), view);
    EXPECT_EQ(grid->FindByName("LogoImage"), nullptr) << "inside another name scope";
    EXPECT_EQ(view->FindByName("LogoImage"), logo);
    EXPECT_EQ(grid->FindByName("Missing"), nullptr);
    // A missing name gives null, but a name found with another type throws, so the two mistakes
    // can be told apart.
    EXPECT_THROW(grid->FindByName<Label>("UserNameEntry"), ValueTypeError);
}

TEST(ElementTreeTest, GridCellsAreAttachedToTheChildren) {
    auto grid = std::make_shared<Grid>();
    auto label = std::make_shared<Label>();
    // The order is column, row, column span. The row span is not given and reads as 1 below.
    grid->Add(label, 1, 2, 3);
    EXPECT_EQ(Grid::GetColumn(*label), 1);
    EXPECT_EQ(Grid::GetRow(*label), 2);
    EXPECT_EQ(Grid::GetColumnSpan(*label), 3);
    EXPECT_EQ(Grid::GetRowSpan(*label), 1);
    // Spans start at 1 and positions at 0, which makes 0 the first refused span and -1 the first
    // refused row.
    EXPECT_THROW(Grid::SetRowSpan(*label, 0), std::invalid_argument);
    EXPECT_THROW(Grid::SetRow(*label, -1), std::invalid_argument);

    auto absolute = std::make_shared<AbsoluteLayout>();
    auto overlay = std::make_shared<ContentView>();
    absolute->Add(overlay, Rectangle(0, 0, 1, 1), AbsoluteLayoutFlags::All);
    EXPECT_EQ(AbsoluteLayout::GetLayoutBounds(*overlay), Rectangle(0, 0, 1, 1));
    EXPECT_EQ(AbsoluteLayout::GetLayoutFlags(*overlay), AbsoluteLayoutFlags::All);
}

// Lengths given to a grid become definitions when something asks for them: the same lengths, in order, owned
// by the grid, inheriting its context, and its own even where another grid was given the same list.
TEST(ElementTreeTest, GridDefinitionsAreMadeFromTheirLengthsWhenAskedFor) {
    // Both grids get the same constant list, so what one grid does to its rows must never be
    // written back to it.
    const Grid::TrackLengths heights =
        std::make_shared<const std::vector<Value>>(std::vector<Value>{Value(GridLength(40)), Value(GridLength::Star())});
    const Grid::TrackLengths widths =
        std::make_shared<const std::vector<Value>>(std::vector<Value>{Value(GridLength::Auto())});
    auto grid = std::make_shared<Grid>();
    auto other = std::make_shared<Grid>();
    auto label = std::make_shared<Label>();
    grid->Add(label, 0, 0);
    for (const auto& each : {grid, other}) {
        each->AddRows(heights);
        each->AddColumns(widths);
    }
    // The context is set while the rows are still lengths. Definitions made later must pick it up
    // all the same, as the check on rows[0] shows.
    grid->SetBindingContext(std::string("row"));
    int added = 0;
    // Subscribed after the label was added, so the counter sees definitions only.
    grid->ChildAdded.Subscribe([&added](BindableObject&, const ElementEventArgs&) { ++added; });

    EXPECT_EQ(grid->RowHeights(), (std::vector<GridLength>{GridLength(40), GridLength::Star()}));
    EXPECT_EQ(grid->ColumnWidths(), std::vector<GridLength>{GridLength::Auto()});
    EXPECT_EQ(grid->LogicalChildren(), std::vector<std::shared_ptr<Element>>{label})
        << "reading the lengths makes no definition";

    // Even the const accessor makes the definitions, so a plain read through it raises ChildAdded,
    // here twice. Code that needs only the sizes can ask RowHeights and leave the tree as it is.
    const auto& rows = std::as_const(*grid).RowDefinitions();
    ASSERT_EQ(rows.Count(), 2u);
    EXPECT_EQ(added, 2);
    EXPECT_EQ(rows[0]->Height(), GridLength(40));
    EXPECT_TRUE(rows[0]->IsSet(RowDefinition::HeightProperty()));
    EXPECT_EQ(rows[1]->Height(), GridLength::Star());
    // Star is the default height, so it is not stored on the definition, whereas 40 is.
    EXPECT_FALSE(rows[1]->IsSet(RowDefinition::HeightProperty())) << "the default is no value of its own";
    EXPECT_EQ(rows[0]->Parent(), grid.get());
    EXPECT_EQ(rows[0]->BindingContext().Get<std::string>(), "row");
    EXPECT_EQ(grid->LogicalChildren(), (std::vector<std::shared_ptr<Element>>{label, rows[0], rows[1]}))
        << "the columns are still lengths only";
    // Both overloads return the same collection, so a reference taken earlier stays good and
    // nothing is made again.
    EXPECT_EQ(&grid->RowDefinitions(), &rows);
    EXPECT_EQ(added, 2) << "made once";

    rows[1]->SetHeight(GridLength::Auto());
    // Once definitions exist, the heights are read from them, so the change to Auto shows here.
    // The other grid still has the Star of the shared list.
    EXPECT_EQ(grid->RowHeights(), (std::vector<GridLength>{GridLength(40), GridLength::Auto()}));
    EXPECT_EQ(other->RowHeights(), (std::vector<GridLength>{GridLength(40), GridLength::Star()}));
    EXPECT_EQ(other->RowDefinitions()[1]->Height(), GridLength::Star());

    // More tracks append, whether the first ones were made yet or not.
    grid->AddRows(widths);
    // The two calls cover both states: grid has made its rows, while other has not yet been asked
    // for its columns. Auto followed by the heights gives Auto, 40, Star.
    other->AddColumns(heights);
    EXPECT_EQ(grid->RowHeights(),
              (std::vector<GridLength>{GridLength(40), GridLength::Auto(), GridLength::Auto()}));
    EXPECT_EQ(grid->RowDefinitions().Count(), 3u);
    EXPECT_EQ(other->ColumnWidths(), (std::vector<GridLength>{GridLength::Auto(), GridLength(40), GridLength::Star()}));
    EXPECT_EQ(other->ColumnDefinitions().Count(), 3u);
}

TEST(ElementTreeTest, BindingContextIsInheritedUnlessSet) {
    auto outer = std::make_shared<ContentView>();
    auto stack = std::make_shared<StackLayout>();
    auto inherits = std::make_shared<Label>();
    auto ownContext = std::make_shared<Label>();
    // Set before the label joins the tree, so joining must not overwrite it.
    ownContext->SetBindingContext(std::string("own"));
    stack->Children().Add(inherits);
    outer->SetContent(stack);
    // The context comes after the stack and its label are in place, so it has to travel down two
    // levels.
    outer->SetBindingContext(std::string("outer"));
    stack->Children().Add(ownContext);
    auto late = std::make_shared<Label>();
    stack->Children().Add(late);

    EXPECT_EQ(inherits->BindingContext().Get<std::string>(), "outer");
    EXPECT_EQ(late->BindingContext().Get<std::string>(), "outer") << "a child added later inherits too";
    EXPECT_EQ(ownContext->BindingContext().Get<std::string>(), "own");

    outer->SetBindingContext(std::string("changed"));
    EXPECT_EQ(inherits->BindingContext().Get<std::string>(), "changed");
    EXPECT_EQ(ownContext->BindingContext().Get<std::string>(), "own");
}

// A leaf two levels below the element whose context it inherits, taken through what a tree does to it: what it
// reads afterwards, whether it counts as having a context, and how many changes it announced (PropertyChanged
// and BindingContextChanged alike).
TEST(ElementTreeTest, InheritedBindingContextFollowsTheTreeTheElementIsIn) {
    // The tree owns its elements through shared pointers, so a step can reset one and have it
    // destroyed once no parent holds it, while the leaf lives on for the checks.
    struct Tree {
        std::shared_ptr<StackLayout> top = std::make_shared<StackLayout>();
        std::shared_ptr<StackLayout> middle = std::make_shared<StackLayout>();
        std::shared_ptr<StackLayout> other = std::make_shared<StackLayout>();
        std::shared_ptr<Label> leaf = std::make_shared<Label>();
        void Build(const char* context) {
            // The context comes first and the leaf joins last, so building under a context costs
            // the leaf exactly one change.
            if (context)
                top->SetBindingContext(std::string(context));
            top->Children().Add(middle);
            middle->Children().Add(leaf);
        }
        // The leaf must leave its old parent first, since an element has one parent. It keeps its
        // context in between, so a move from "outer" to "outer" announces nothing and the total
        // stays 1, while a move to "other" makes it 2.
        void MoveLeafTo(const char* context) {
            middle->Children().Remove(leaf);
            other->SetBindingContext(std::string(context));
            other->Children().Add(leaf);
        }
    };
    using Step = std::function<void(Tree&)>;
    // The changes count from the building of the tree, not from the first step. An inherited
    // context counts as set, even the null one of a tree without context.
    struct Case {
        const char* name;
        const char* topContext; // null: none
        std::vector<Step> steps;
        std::optional<std::string> expected; // nothing: the null context
        bool isSet;
        int changes;
    };
    // The step captures only the pointer, so it is meant for string literals, which outlive it.
    auto setTop = [](const char* context) { return Step([context](Tree& tree) { tree.top->SetBindingContext(std::string(context)); }); };
    // Clearing does not bring the inherited value back at once. In "set on it, then cleared" the
    // leaf goes from none to "outer", to "own" and to null, which makes 3 changes and leaves it
    // unset. The last row adds a change at the top: the leaf inherits again and reads "changed",
    // the fourth change.
    const Case cases[] = {
        {"added under a context", "outer", {}, "outer", true, 1},
        {"added under none", nullptr, {}, std::nullopt, true, 0},
        {"the top's context changes", "outer", {setTop("changed")}, "changed", true, 2},
        {"the top's context set to the same", "outer", {setTop("outer")}, "outer", true, 1},
        {"released, it keeps the context", "outer",
         {[](Tree& tree) { tree.middle->Children().Remove(tree.leaf); }, setTop("changed")}, "outer", true, 1},
        {"moved under another context", "outer", {[](Tree& tree) { tree.MoveLeafTo("other"); }}, "other", true, 2},
        {"moved under the same context", "outer", {[](Tree& tree) { tree.MoveLeafTo("outer"); }}, "outer", true, 1},
        {"its parent goes while it stays", "outer",
         {[](Tree& tree) {
              // The top shares ownership of the middle, so it has to let go first. Only then does
              // the reset below destroy the middle, with the leaf still in it.
              tree.top->Children().Remove(tree.middle);
              tree.middle.reset();
          }},
         "outer", true, 1},
        {"the top goes while the rest stays", "outer", {[](Tree& tree) { tree.top.reset(); }}, "outer", true, 1},
        {"set on it to the inherited value", "outer",
         {[](Tree& tree) { tree.leaf->SetBindingContext(std::string("outer")); }}, "outer", true, 1},
        {"set on it, then cleared", "outer",
         {[](Tree& tree) { tree.leaf->SetBindingContext(std::string("own")); },
          [](Tree& tree) { tree.leaf->ClearValue(BindableObject::BindingContextProperty()); }},
         std::nullopt, false, 3},
        {"cleared, then the top changes", "outer",
         {[](Tree& tree) { tree.leaf->SetBindingContext(std::string("own")); },
          [](Tree& tree) { tree.leaf->ClearValue(BindableObject::BindingContextProperty()); }, setTop("changed")},
         "changed", true, 4},
    };
    for (const auto& c : cases) {
        // A fresh tree for each row, since the steps take it apart.
        Tree tree;
        int announced = 0;
        int contextEvents = 0;
        // Subscribed before the build, so that the first inherited context is counted as well.
        tree.leaf->PropertyChanged.Subscribe([&announced](BindableObject&, const PropertyChangedEventArgs& args) {
            // The comparison adds 1 for the binding context and 0 for other properties.
            announced += args.PropertyName == "BindingContext";
        });
        tree.leaf->BindingContextChanged.Subscribe([&contextEvents](BindableObject&, const EventArgs&) { ++contextEvents; });
        tree.Build(c.topContext);
        for (const auto& step : c.steps)
            step(tree);
        const auto context = tree.leaf->BindingContext();
        // A context that holds no string becomes a placeholder text, so the row fails by
        // comparison and the rows after it still run.
        if (c.expected)
            EXPECT_EQ(context.TryGet<std::string>() ? *context.TryGet<std::string>() : "(not a text)", *c.expected) << c.name;
        else
            EXPECT_FALSE(context.HasValue()) << c.name;
        EXPECT_EQ(tree.leaf->IsSet(BindableObject::BindingContextProperty()), c.isSet) << c.name;
        EXPECT_EQ(announced, c.changes) << c.name;
        // Both events must agree, so neither may be raised without the other.
        EXPECT_EQ(contextEvents, c.changes) << c.name;
    }
}

TEST(ElementTreeTest, PickerKeepsItsSelectionWithinTheList) {
    auto picker = std::make_shared<Picker>();
    int changes = 0;
    picker->SelectedIndexChanged.Subscribe([&](BindableObject&, const EventArgs&) { ++changes; });
    // Valid indexes run from -1, for no choice, to one less than the number of items. An empty
    // list leaves only -1, so this call changes nothing and raises no event.
    picker->SetSelectedIndex(0);
    EXPECT_EQ(picker->SelectedIndex(), -1) << "no items: nothing can be chosen";
    picker->Items().Add("First");
    picker->Items().Add("Second");
    // The index is clamped to the last item: 5 in a list of two becomes 1.
    picker->SetSelectedIndex(5);
    EXPECT_EQ(picker->SelectedIndex(), 1);
    EXPECT_EQ(picker->SelectedItem(), "Second");
    picker->SetSelectedItem("First");
    EXPECT_EQ(picker->SelectedIndex(), 0);
    picker->SendItemSelected(1);
    EXPECT_EQ(picker->SelectedItem(), "Second");
    // Input from the user is checked strictly: an index past the end throws, where
    // SetSelectedIndex would clamp it.
    EXPECT_THROW(picker->SendItemSelected(2), std::out_of_range);
    picker->Items().RemoveAt(1);
    EXPECT_EQ(picker->SelectedIndex(), 0) << "clamped when the list shrinks";
    // The index went from -1 to 1, to 0, to 1 and, when the list shrank, to 0. The clamp on
    // removal thus announces itself like a choice.
    EXPECT_EQ(changes, 4);

    picker->SetItemsSource(std::vector<std::string>{"a", "a", "b"});
    EXPECT_EQ(picker->Items().Count(), 3u);
    // Index 1 is the second "a". Looking the choice up again by its text would find index 0.
    picker->SendItemSelected(1);
    EXPECT_EQ(picker->SelectedIndex(), 1) << "an equal text earlier in the list does not take the choice";
}

TEST(ElementTreeTest, UserInputReachesEnabledControlsOnly) {
    auto button = std::make_shared<Button>();
    std::vector<std::string> events;
    button->Pressed.Subscribe([&](BindableObject&, const EventArgs&) { events.push_back("pressed"); });
    button->Released.Subscribe([&](BindableObject&, const EventArgs&) { events.push_back("released"); });
    button->Clicked.Subscribe([&](BindableObject& sender, const EventArgs&) {
        EXPECT_EQ(&sender, button.get());
        events.push_back("clicked");
    });
    button->SendPressed();
    button->SendReleased();
    button->SendClicked();
    button->SetIsEnabled(false);
    // The Send methods stand for user input, and a disabled button drops it without an error.
    button->SendClicked();
    EXPECT_EQ(events, (std::vector<std::string>{"pressed", "released", "clicked"}));

    auto entry = std::make_shared<Entry>();
    std::vector<std::string> texts;
    entry->TextChanged.Subscribe(
        [&](BindableObject&, const TextChangedEventArgs& args) { texts.push_back(args.OldTextValue + ">" + args.NewTextValue); });
    entry->SendTextEdited("ab");
    entry->SetIsEnabled(false);
    // Ignored as well, so texts keeps its one entry: an empty old text, the separator and "ab".
    entry->SendTextEdited("abc");
    EXPECT_FALSE(entry->Focus());
    EXPECT_EQ(texts, (std::vector<std::string>{">ab"}));
}

TEST(ElementTreeTest, TapRecognizerReportsTheViewAsSender) {
    auto view = std::make_shared<Label>();
    auto doubleTap = std::make_shared<TapGestureRecognizer>();
    doubleTap->SetNumberOfTapsRequired(2);
    // Filled in by the handler. It must point to the tapped view, although the event is declared
    // on the recognizer.
    BindableObject* sender = nullptr;
    doubleTap->Tapped.Subscribe([&](BindableObject& s, const TappedEventArgs&) { sender = &s; });
    view->GestureRecognizers().Add(doubleTap);
    EXPECT_EQ(doubleTap->Parent(), view.get());
    doubleTap->SendTapped(*view);
    EXPECT_EQ(sender, view.get());
    EXPECT_THROW(doubleTap->SetNumberOfTapsRequired(0), std::invalid_argument);
}

TEST(TypeRegistryTest, CreatesBuiltInTypesByNameAndFindsTheirProperties) {
    // Both registry tests call this, so each can run alone, and a second call in the same process
    // has to work.
    RegisterBuiltInTypes();
    auto& registry = TypeRegistry::Instance();
    auto label = registry.Create("Label");
    ASSERT_TRUE(std::dynamic_pointer_cast<Label>(label));
    const auto* text = label->FindProperty("Text");
    ASSERT_NE(text, nullptr);
    // The property itself turns markup text into a Value of its own type, so the caller need not
    // know that type.
    label->SetValue(*text, text->ConvertFromText("Hello"));
    EXPECT_EQ(std::static_pointer_cast<Label>(label)->Text(), "Hello");
    ASSERT_NE(label->FindProperty("Margin"), nullptr) << "inherited properties are found too";
    EXPECT_EQ(label->FindProperty("Nope"), nullptr);
    EXPECT_THROW(label->FindProperty("TextColor")->ConvertFromText("#12"), FormatError);

    // The addresses are compared: the registry hands out the very property object the class uses,
    // so a value set through either is the same value.
    EXPECT_EQ(registry.FindAttachedProperty("Grid", "Row"), &Grid::RowProperty());
    EXPECT_EQ(registry.FindAttachedProperty("Grid", "Nope"), nullptr);
    EXPECT_TRUE(registry.Find("View")->IsInstance(*label));
    EXPECT_FALSE(registry.Find("Button")->IsInstance(*label));
    // An abstract type can be found and used for IsInstance, but creating one throws, as it does
    // for an unknown name.
    EXPECT_THROW(registry.Create("View"), std::invalid_argument) << "abstract";
    EXPECT_THROW(registry.Create("Unknown"), std::invalid_argument);

    auto button = registry.Create("Button");
    EXPECT_NE(button->FindEvent("Clicked"), nullptr);
    EXPECT_EQ(button->FindEvent("Tapped"), nullptr);
}

// One row of the table below: text as markup would give it, and the form it takes once converted
// and written back.
struct TextCase {
    const char* type;
    const char* property;
    const char* text;
    const char* expected; // the value's text form
};

TEST(TypeRegistryTest, EveryPropertyKindReadsMarkupText) {
    RegisterBuiltInTypes();
    // The expected text is the full form and may differ from the input: a padding of "0" becomes
    // "0,0,0,0", "true" becomes "True", "#003B59" gains an opaque alpha in front, and the named
    // size "Large" becomes 22.
    const TextCase cases[] = {
        {"Label", "TextColor", "#003B59", "#FF003B59"},
        {"Label", "TextColor", "White", "#FFFFFFFF"},
        {"Label", "FontSize", "Large", "22"},
        {"Label", "FontAttributes", "Bold", "Bold"},
        {"Label", "HorizontalTextAlignment", "Center", "Center"},
        {"Label", "Margin", "20,0,20,20", "20,0,20,20"},
        {"Label", "HorizontalOptions", "CenterAndExpand", "CenterAndExpand"},
        {"Label", "IsVisible", "False", "False"},
        {"Button", "CornerRadius", "5", "5"},
        {"Button", "BorderWidth", "1.5", "1.5"},
        {"Entry", "Keyboard", "Numeric", "Numeric"},
        {"Entry", "IsPassword", "true", "True"},
        {"Image", "Source", "logo.png", "logo.png"},
        {"Image", "Aspect", "AspectFit", "AspectFit"},
        {"StackLayout", "Orientation", "Horizontal", "Horizontal"},
        {"StackLayout", "Padding", "0", "0,0,0,0"},
        {"RowDefinition", "Height", "2*", "2*"},
        {"ColumnDefinition", "Width", "Auto", "Auto"},
        {"DatePicker", "Format", "dd.MM.yyyy", "dd.MM.yyyy"},
    };
    for (const auto& c : cases) {
        auto element = TypeRegistry::Instance().Create(c.type);
        const auto* property = element->FindProperty(c.property);
        // A missing property ends the test here, since the next line would go through a null
        // pointer.
        ASSERT_NE(property, nullptr) << c.type << "." << c.property;
        element->SetValue(*property, property->ConvertFromText(c.text, element.get()));
        // Read back from the element instead of from the converted value, so that storing it is
        // checked too.
        EXPECT_EQ(element->GetValue(*property).ToText(), c.expected) << c.type << "." << c.property << " = " << c.text;
    }
    auto bounds = TypeRegistry::Instance().FindAttachedProperty("AbsoluteLayout", "LayoutBounds");
    // Conversion also works without an element, as here for an attached property that no instance
    // carries.
    EXPECT_EQ(bounds->ConvertFromText("0,0,1,1").Get<Rectangle>(), Rectangle(0, 0, 1, 1));
    EXPECT_EQ(DatePicker::DateProperty().ConvertFromText("2024-03-01").Get<DateTime>(), DateTime(2024, 3, 1));
    // An unknown name throws instead of falling back to a default, so a typing mistake in markup
    // does not go unnoticed.
    EXPECT_THROW(Label::FontSizeProperty().ConvertFromText("Huge"), FormatError);
    EXPECT_THROW(Label::TextColorProperty().ConvertFromText("Mauvish"), FormatError);
}

} // namespace
} // namespace Platform::Forms
