/*
 * Checks how bindings carry values between a source object and a target property, by path and by
 * name. A binding resolves its path against the target's binding context, which children take from
 * the element that contains them, and it listens for changes named like the first path segment.
 * Later segments may pass through plain records, which raise no events. Two-way bindings also
 * write the target's value back to the source. The helper types supply the sources: views bound to
 * themselves, holders of records, and records readable by member name through field tables or
 * value traits.
 */
#include "platform/core/Decimal.h"
#include "platform/core/Log.h"
#include "platform/json/FieldTable.h"
#include "platform/forms/ContentView.h"
#include "platform/forms/DatePicker.h"
#include "platform/forms/Entry.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picker.h"
#include "platform/forms/StackLayout.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace BindingTestRecords {

// Records as the app's contracts declare them: plain members and one field table each.
struct Line {
    std::optional<std::string> Text;
};
// Combines a number, an optional text, a decimal and a nested optional record, so that paths can
// cross more than one record level.
struct Item {
    std::int32_t Id = 0;
    std::optional<std::string> Name;
    Platform::Decimal Amount;
    std::optional<Line> FirstLine;
};

// The tag argument carries no data; its type selects the overload. Standing in the records' own
// namespace lets argument-dependent lookup find it from elsewhere.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<Line>) {
    using namespace Platform::Json;
    static const FieldTable table("Line", Tag<Line>{}, {Member<&Line::Text>("Text")});
    return table;
}

// The strings are the names that binding paths such as "Item.FirstLine.Text" use, so renaming one
// breaks those paths at run time, not at compile time.
const Platform::Json::FieldTable& FieldTableOf(Platform::Json::Tag<Item>) {
    using namespace Platform::Json;
    static const FieldTable table("Item", Tag<Item>{},
                                  {Member<&Item::Id>("Id"), Member<&Item::Name>("Name"), Member<&Item::Amount>("Amount"),
                                   Member<&Item::FirstLine>("FirstLine")});
    return table;
}

} // namespace BindingTestRecords

namespace Platform::Forms {
namespace {

// A view in the shape of the app's reusable views: its binding context is itself and its tree binds to its
// own properties by name.
class CaptionedView : public ContentView {
public:
    static const BindableProperty& TitleProperty() {
        static const auto property = BindableProperty::Create<std::string>("Title", "CaptionedView", std::string("Menu"));
        return *property;
    }
    static const BindableProperty& CountProperty() {
        static const auto property = BindableProperty::Create<int>("Count", "CaptionedView", 0);
        return *property;
    }
    static const BindableProperty& TextProperty() {
        static const auto property = BindableProperty::Create<std::string>("Text", "CaptionedView", std::string());
        return *property;
    }
    // Registered as "SelectedIndex", which is the name a path must use; the C++ function name
    // plays no part in the lookup.
    static const BindableProperty& IndexProperty() {
        static const auto property = BindableProperty::Create<int>("SelectedIndex", "CaptionedView", 0);
        return *property;
    }

    std::shared_ptr<Label> TitleLabel = std::make_shared<Label>();
    std::shared_ptr<Entry> ValueEntry = std::make_shared<Entry>();
    std::shared_ptr<Picker> ValuePicker = std::make_shared<Picker>();

    CaptionedView() {
        // No shared pointer owns the object yet while its constructor runs, so the context is
        // passed as a reference to the object itself.
        SetBindingContext(ObjectRef(*this));
        auto stack = std::make_shared<StackLayout>();
        TitleLabel->SetBinding(Label::TextProperty(), Binding("Title"));
        ValueEntry->SetBinding(Entry::TextProperty(), Binding("Text"));
        // The items go in before the binding, so that index 0, the source property's default,
        // already names an item when the binding applies.
        ValuePicker->Items().Add("First");
        ValuePicker->Items().Add("Second");
        ValuePicker->SetBinding(Picker::SelectedIndexProperty(), Binding("SelectedIndex"));
        stack->Children().Add(TitleLabel);
        stack->Children().Add(ValueEntry);
        stack->Children().Add(ValuePicker);
        // Attaching the stack brings the labels and fields under this view, whose context they
        // take. Their bindings, made above without a context, then resolve against the view.
        SetContent(stack);
    }

    // Bindings find their source by name through this override. A property left out of the array
    // would have a working getter but could not be reached by a path.
    const BindableProperty* FindProperty(std::string_view name) const override {
        static const BindableProperty* const properties[] = {&TitleProperty(), &CountProperty(), &TextProperty(),
                                                             &IndexProperty()};
        if (auto* property = BindableProperty::FindByName(properties, name))
            return property;
        return ContentView::FindProperty(name);
    }
};

// A record that notifies nobody, with members readable by name as the record field tables provide them.
struct Person {
    std::optional<std::string> Name;
    int Age = 0;
};

} // namespace

// A specialization has to stand in a namespace that encloses the primary template, and the unnamed
// namespace does not. It is therefore closed above and opened again below.
template <>
struct ValueTraits<Person> {
    static std::string ToText(const Person& person) { return person.Name.value_or(""); }
    static std::string Format(const Person& person, std::string_view) { return ToText(person); }
    // An empty result means that there is no such member. That differs from a Name that exists but
    // holds nothing, which comes back as a value.
    static std::optional<Value> Member(const Person& person, std::string_view name) {
        if (name == "Name")
            return Value(person.Name);
        if (name == "Age")
            return Value(person.Age);
        return std::nullopt;
    }
};

namespace {

// Diverts log lines into a vector for the length of a scope. The sink holds a pointer to this
// object, so the object must stay where it was built until its destructor runs.
class LogCapture {
public:
    LogCapture() {
        previous_ = Log::SetSink([this](std::string_view line) { lines.emplace_back(line); });
    }
    // Puts the earlier sink back, so that no later log line reaches the destroyed vector.
    ~LogCapture() { Log::SetSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

TEST(BindingTest, OneWayBindingFollowsTheSourceProperty) {
    auto view = std::make_shared<CaptionedView>();
    EXPECT_EQ(view->TitleLabel->Text(), "Menu") << "the default shows before anything is set";
    view->SetValue(CaptionedView::TitleProperty(), "Items");
    EXPECT_EQ(view->TitleLabel->Text(), "Items");
}

TEST(BindingTest, SettingTheTargetEndsAOneWayBinding) {
    auto view = std::make_shared<CaptionedView>();
    // A value set directly on the target takes the binding's place, so the source change below no
    // longer arrives.
    view->TitleLabel->SetText("Fixed");
    view->SetValue(CaptionedView::TitleProperty(), "Items");
    EXPECT_EQ(view->TitleLabel->Text(), "Fixed");
    EXPECT_EQ(view->TitleLabel->GetBinding(Label::TextProperty()), nullptr);
}

class PersonHolder : public BindableObject {
public:
    // The default is a real, blank person rather than null, so paths through it resolve before
    // anything is set: no name and an age of 0.
    static const BindableProperty& PersonProperty() {
        static const auto property =
            BindableProperty::Create<std::shared_ptr<Person>>("Person", "PersonHolder", std::make_shared<Person>());
        return *property;
    }
    const BindableProperty* FindProperty(std::string_view name) const override {
        if (name == PersonProperty().Name())
            return &PersonProperty();
        return BindableObject::FindProperty(name);
    }
};

TEST(BindingTest, RecordPathRefreshesWhenTheFirstSegmentChanges) {
    auto holder = std::make_shared<PersonHolder>();
    auto label = std::make_shared<Label>();
    auto age = std::make_shared<Label>();
    label->SetBindingContext(holder);
    age->SetBindingContext(holder);
    label->SetBinding(Label::TextProperty(), Binding("Person.Name"));
    // D3 pads to three digits, so the default age 0 shows as 000 and 36 as 036.
    age->SetBinding(Label::TextProperty(), Binding("Person.Age", BindingMode::OneWay, "Age: {0:D3}"));
    EXPECT_EQ(label->Text(), "");
    EXPECT_EQ(age->Text(), "Age: 000");

    auto person = std::make_shared<Person>(Person{"Ada", 36});
    holder->SetValue(PersonHolder::PersonProperty(), person);
    EXPECT_EQ(label->Text(), "Ada");
    EXPECT_EQ(age->Text(), "Age: 036");

    // Records notify nobody: writing a field shows only after the next refresh.
    person->Name = "Grace";
    EXPECT_EQ(label->Text(), "Ada");
    // A null pointer replaces the person, which changes the first segment's property and so makes
    // both labels read their paths again.
    holder->SetValue(PersonHolder::PersonProperty(), std::shared_ptr<Person>());
    EXPECT_EQ(label->Text(), "") << "a null record in the path gives the target's default";
}

// A path's segments are read without the blanks around them wherever the binding reads one: resolving the path,
// telling which change refreshes it, and writing a two-way value back to the last segment.
TEST(BindingTest, PathSegmentsAreReadWithoutTheirBlanks) {
    for (const std::string path : {"Person.Name", " Person.Name ", "Person . Name", "\tPerson.\tName\t"}) {
        SCOPED_TRACE("path '" + path + "'");
        auto holder = std::make_shared<PersonHolder>();
        auto label = std::make_shared<Label>();
        label->SetBindingContext(holder);
        label->SetBinding(Label::TextProperty(), Binding(path));
        // The holder is filled after binding, so the label shows "Ada" just when the change
        // event's name matched the first segment with its blanks removed.
        holder->SetValue(PersonHolder::PersonProperty(), std::make_shared<Person>(Person{"Ada", 36}));
        EXPECT_EQ(label->Text(), "Ada");
    }
    for (const std::string path : {"Text", " Text ", "\tText"}) {
        SCOPED_TRACE("path '" + path + "'");
        auto view = std::make_shared<CaptionedView>();
        auto entry = std::make_shared<Entry>();
        entry->SetBindingContext(ObjectRef(*view));
        // The entry is bound from outside to a view's property, so that the last segment is also
        // tested as the place a two-way value is written to.
        entry->SetBinding(Entry::TextProperty(), Binding(path, BindingMode::TwoWay));
        view->SetValue(CaptionedView::TextProperty(), "7");
        EXPECT_EQ(entry->Text(), "7");
        // The entry's new text goes back through the trimmed name; with the blanks kept, no source
        // property would match.
        entry->SetText("8");
        EXPECT_EQ(view->GetValue<std::string>(CaptionedView::TextProperty()), "8");
    }
}

TEST(BindingTest, UnknownMemberIsLoggedAndGivesTheDefault) {
    LogCapture log;
    auto holder = std::make_shared<PersonHolder>();
    auto label = std::make_shared<Label>();
    // Gives the label a text that must vanish, so that the empty result proves the default was
    // applied and the label was not just left alone.
    label->SetText("before");
    label->SetBindingContext(holder);
    label->SetBinding(Label::TextProperty(), Binding("Person.Nickname"));
    EXPECT_EQ(label->Text(), "");
    // One failed lookup writes one line, and the line names the missing segment rather than the
    // whole path.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("'Nickname' not found"), std::string::npos) << log.lines[0];
}

// A page-like object whose plain property is read by bindings under its own name, as the code lookup screen
// does: the bindable property behind it is registered under another name.
class ResultHolder : public BindableObject {
public:
    static const BindableProperty& ResultProperty() {
        static const auto property =
            BindableProperty::Create<std::shared_ptr<Person>>("LookupResult", "ResultHolder", std::make_shared<Person>());
        return *property;
    }
    ResultHolder() {
        // Makes "Result" readable by name through a getter. No change event of that name comes
        // with it, since the stored property reports itself as "LookupResult".
        DefineMember("Result", [this] { return GetValue(ResultProperty()); });
    }
    void SetResult(std::shared_ptr<Person> person) { SetValue(ResultProperty(), std::move(person)); }
    const BindableProperty* FindProperty(std::string_view name) const override {
        if (name == ResultProperty().Name())
            return &ResultProperty();
        return BindableObject::FindProperty(name);
    }
    // Raises the event under the name that paths use. It has to follow SetResult, because the
    // bindings read the current value when they hear it.
    void NotifyResult() { OnPropertyChanged("Result"); }
};

TEST(BindingTest, ExplicitNotificationOfAPlainMemberRefreshesItsBindings) {
    auto page = std::make_shared<ResultHolder>();
    auto name = std::make_shared<Label>();
    auto age = std::make_shared<Label>();
    auto other = std::make_shared<Label>();
    for (auto& label : {name, age, other})
        label->SetBindingContext(ObjectRef(*page));
    name->SetBinding(Label::TextProperty(), Binding("Result.Name"));
    age->SetBinding(Label::TextProperty(), Binding("Result.Age"));
    // Reads the same stored person under its registered name, and so refreshes without the
    // explicit notification.
    other->SetBinding(Label::TextProperty(), Binding("LookupResult.Name"));

    page->SetResult(std::make_shared<Person>(Person{"Ada", 36}));
    EXPECT_EQ(name->Text(), "") << "the registered name differs from the path, so nothing refreshed yet";
    EXPECT_EQ(other->Text(), "Ada");
    page->NotifyResult();
    EXPECT_EQ(name->Text(), "Ada");
    // One notification refreshes both bindings that start with "Result", whatever their later
    // segments.
    EXPECT_EQ(age->Text(), "36");
}

TEST(BindingTest, EntryTextBindsTwoWayByDefault) {
    auto view = std::make_shared<CaptionedView>();
    EXPECT_EQ(view->ValueEntry->Text(), "");
    view->ValueEntry->Focus();
    view->ValueEntry->SendTextEdited("12,50");
    // Both ends are strings, so "12,50" arrives unchanged and is not parsed as a number.
    EXPECT_EQ(view->GetValue<std::string>(CaptionedView::TextProperty()), "12,50");
    view->SetValue(CaptionedView::TextProperty(), "7");
    EXPECT_EQ(view->ValueEntry->Text(), "7");
    view->ValueEntry->SetText("8"); // a programmatic change of the entry travels too
    EXPECT_EQ(view->GetValue<std::string>(CaptionedView::TextProperty()), "8");
}

TEST(BindingTest, PickerSelectionBindsTwoWayByDefault) {
    auto view = std::make_shared<CaptionedView>();
    EXPECT_EQ(view->ValuePicker->SelectedIndex(), 0);
    // Counting starts after the first binding has applied, so the initial index 0 is not included.
    // The three changes are 0 to 1 by selection, 1 to 0 and 0 to -1 from the source.
    int changes = 0;
    view->ValuePicker->SelectedIndexChanged.Subscribe([&](BindableObject&, const EventArgs&) { ++changes; });
    view->ValuePicker->SendItemSelected(1);
    EXPECT_EQ(view->GetValue<int>(CaptionedView::IndexProperty()), 1);
    view->SetValue(CaptionedView::IndexProperty(), 0);
    EXPECT_EQ(view->ValuePicker->SelectedIndex(), 0);
    EXPECT_EQ(view->ValuePicker->SelectedItem(), "First");
    view->SetValue(CaptionedView::IndexProperty(), -1);
    // Index -1 stands for no selection, which the picker reports as an absent item rather than an
    // empty text.
    EXPECT_EQ(view->ValuePicker->SelectedItem(), std::nullopt);
    EXPECT_EQ(changes, 3);
}

// Wraps the person in a new shared record set as the holder's own value, so two holders do not
// share the property's default person.
std::shared_ptr<PersonHolder> HolderOf(Person person) {
    auto holder = std::make_shared<PersonHolder>();
    holder->SetValue(PersonHolder::PersonProperty(), std::make_shared<Person>(std::move(person)));
    return holder;
}

// A label bound to paths of a person, in a stack whose context is to be one holder and then the other.
struct BoundLabelInAStack {
    // Binds in the order of the list while the label still has no context. Tests rely on that
    // order, and on setting the first context themselves.
    explicit BoundLabelInAStack(std::initializer_list<std::pair<const BindableProperty*, const char*>> bindings) {
        for (const auto& [property, path] : bindings)
            label->SetBinding(*property, Binding(path));
        stack->Children().Add(label);
    }
    // The tests unpack the fixture with structured bindings, which follow declaration order;
    // reordering these members would silently swap the names there.
    std::shared_ptr<PersonHolder> first = HolderOf({"Ada", 1});
    std::shared_ptr<PersonHolder> second = HolderOf({"Grace", 2});
    std::shared_ptr<StackLayout> stack = std::make_shared<StackLayout>();
    std::shared_ptr<Label> label = std::make_shared<Label>();
};

TEST(BindingTest, ChangingTheBindingContextRebinds) {
    BoundLabelInAStack fixture({{&Label::TextProperty(), "Person.Name"}});
    auto& [first, second, stack, label] = fixture;
    stack->SetBindingContext(first);
    EXPECT_EQ(label->Text(), "Ada");
    stack->SetBindingContext(second);
    EXPECT_EQ(label->Text(), "Grace");
    // Changes the person of the holder that is no longer the context. A subscription left on it
    // would turn the text into "Old".
    first->SetValue(PersonHolder::PersonProperty(), std::make_shared<Person>(Person{"Old", 3}));
    EXPECT_EQ(label->Text(), "Grace") << "the old source is no longer listened to";
}

TEST(BindingTest, ABindingEndedWhileTheContextRebindsIsNotAppliedAgain) {
    // The label's handler sets the font locally when the text changes, which ends the font's binding while the
    // new context is being applied to each of the label's bindings in turn.
    BoundLabelInAStack fixture({{&Label::TextProperty(), "Person.Name"},
                                {&Label::FontFamilyProperty(), "Person.Name"}});
    auto& [first, second, stack, label] = fixture;
    stack->SetBindingContext(first);
    ASSERT_EQ(label->FontFamily(), "Ada");
    // Subscribed after the first context has applied, so the handler acts just on the switch to
    // the second one. There "Text" comes first, and its handler ends the font binding before its
    // turn.
    auto fixFont = label->PropertyChanged.Subscribe([](BindableObject& sender, const PropertyChangedEventArgs& args) {
        if (args.PropertyName == "Text")
            static_cast<Label&>(sender).SetFontFamily("Fixed");
    });
    stack->SetBindingContext(second);
    EXPECT_EQ(label->Text(), "Grace");
    // Had the pass still applied the ended binding, the font family would read "Grace".
    EXPECT_EQ(label->FontFamily(), "Fixed");
    EXPECT_EQ(label->GetBinding(Label::FontFamilyProperty()), nullptr);
}

TEST(BindingTest, AnObjectsBindingsApplyInTheOrderMadeAndEndOneByOne) {
    BoundLabelInAStack fixture({{&Label::TextProperty(), "Person.Name"},
                                {&Label::FontFamilyProperty(), "Person.Name"},
                                {&VisualElement::HeightRequestProperty(), "Person.Age"}});
    auto& [first, second, stack, label] = fixture;
    std::vector<std::string> changed;
    auto record = label->PropertyChanged.Subscribe([&](BindableObject&, const PropertyChangedEventArgs& args) {
        // The switch of context raises its own event on the label, which is left out so that the
        // list shows just the bound properties.
        if (args.PropertyName != "BindingContext")
            changed.emplace_back(args.PropertyName);
    });
    stack->SetBindingContext(first);
    EXPECT_EQ(changed, (std::vector<std::string>{"Text", "FontFamily", "HeightRequest"}));

    // The middle one ended, the first replaced: the replacement comes last.
    label->RemoveBinding(Label::FontFamilyProperty());
    // Setting a binding on a bound property ends the old one and adds the new one at the end, so
    // the order is now HeightRequest, then Text.
    label->SetBinding(Label::TextProperty(), Binding("Person.Age"));
    EXPECT_EQ(label->GetBinding(Label::FontFamilyProperty()), nullptr);
    ASSERT_NE(label->GetBinding(Label::TextProperty()), nullptr);
    EXPECT_EQ(label->GetBinding(Label::TextProperty())->Path, "Person.Age");
    ASSERT_NE(label->GetBinding(VisualElement::HeightRequestProperty()), nullptr);
    // Replacing the binding already changed the text from "Ada" to "1"; clearing drops that event
    // so that the next list shows the context switch alone.
    changed.clear();
    stack->SetBindingContext(second);
    EXPECT_EQ(changed, (std::vector<std::string>{"HeightRequest", "Text"}));
    EXPECT_EQ(label->Text(), "2");
    // Removing a binding keeps the value it last delivered, unlike a null record in a path, which
    // gives the default.
    EXPECT_EQ(label->FontFamily(), "Ada") << "an ended binding follows nothing";

    // Ending the last leaves the others listening.
    label->RemoveBinding(VisualElement::HeightRequestProperty());
    // The age goes from 2 to 3, so the remaining text binding must show "3" if it still listens to
    // the second holder.
    second->SetValue(PersonHolder::PersonProperty(), std::make_shared<Person>(Person{"Hopper", 3}));
    EXPECT_EQ(label->Text(), "3");
    EXPECT_EQ(label->GetBinding(VisualElement::HeightRequestProperty()), nullptr);
}

// Holds a record described by a field table, where PersonHolder holds one described by value
// traits.
class ItemHolder : public ContentView {
public:
    static const BindableProperty& ItemProperty() {
        static const auto property = BindableProperty::Create<std::shared_ptr<BindingTestRecords::Item>>(
            "Item", "ItemHolder", std::make_shared<BindingTestRecords::Item>());
        return *property;
    }
    const BindableProperty* FindProperty(std::string_view name) const override {
        if (name == ItemProperty().Name())
            return &ItemProperty();
        return ContentView::FindProperty(name);
    }
};

TEST(BindingTest, OneWayBindingThroughARecordPathUpdatesWhenTheSourcePropertyIsSet) {
    auto view = std::make_shared<ItemHolder>();
    view->SetBindingContext(ObjectRef(*view));
    auto stack = std::make_shared<StackLayout>();
    auto name = std::make_shared<Label>();
    auto amount = std::make_shared<Label>();
    auto line = std::make_shared<Label>();
    name->SetBinding(Label::TextProperty(), Binding("Item.Name"));
    amount->SetBinding(Label::TextProperty(), Binding("Item.Amount", BindingMode::OneWay, "{0:N2}"));
    // Three segments: a bindable property, a record inside it and that record's text. While the
    // nested line is absent, the path has nothing to read.
    line->SetBinding(Label::TextProperty(), Binding("Item.FirstLine.Text"));
    for (auto& label : {name, amount, line})
        stack->Children().Add(label);
    view->SetContent(stack);
    // The default item is blank, so the name is empty and the zero amount already shows with two
    // decimals.
    EXPECT_EQ(name->Text(), "");
    EXPECT_EQ(amount->Text(), "0.00");

    auto item = std::make_shared<BindingTestRecords::Item>();
    item->Name = "Pallet";
    item->Amount = Decimal::Parse("1234.5");
    item->FirstLine = BindingTestRecords::Line{"first"};
    // The item is filled before it is set, because setting the property is what refreshes the
    // labels; the record's own fields raise no events.
    view->SetValue(ItemHolder::ItemProperty(), item);
    EXPECT_EQ(name->Text(), "Pallet");
    // N2 groups thousands and keeps two decimals, so 1234.5 becomes 1,234.50.
    EXPECT_EQ(amount->Text(), "1,234.50");
    EXPECT_EQ(line->Text(), "first");
}

TEST(BindingTest, DatePickerDateBindsAsAValue) {
    auto picker = std::make_shared<DatePicker>();
    EXPECT_EQ(picker->Date(), DateTime::Today());
    auto label = std::make_shared<Label>();
    // The binding is made before there is a context and takes effect when the picker becomes the
    // source.
    label->SetBinding(Label::TextProperty(), Binding("Date", BindingMode::OneWay, "{0:yyyy-MM-dd}"));
    label->SetBindingContext(picker);
    picker->SendDateSelected(DateTime(2024, 3, 1, 13, 45));
    EXPECT_EQ(picker->Date(), DateTime(2024, 3, 1)) << "the time of day is dropped";
    EXPECT_EQ(label->Text(), "2024-03-01");
}

TEST(BindingTest, FormatTexts) {
    EXPECT_EQ(FormatComposite("{0}", Value(5)), "5");
    EXPECT_EQ(FormatComposite("Total: {0:N2} kg", Value(1234)), "Total: 1,234.00 kg");
    // Doubled braces stand for literal ones, so the inner {0:F1} is the format item. 2.25 lies
    // exactly between 2.2 and 2.3 and goes to the even digit, giving {2.2}.
    EXPECT_EQ(FormatComposite("{{{0:F1}}}", Value(2.25)), "{2.2}");
    EXPECT_EQ(FormatComposite("{0}", Value(true)), "True");
    // There is one argument, with index 0, so asking for index 1 is an error, as is the unclosed
    // brace below.
    EXPECT_THROW(FormatComposite("{1}", Value(1)), FormatError);
    EXPECT_THROW(FormatComposite("{0", Value(1)), FormatError);
}

} // namespace
} // namespace Platform::Forms
