/*
 * Checks how a property's value is chosen among the element's own value, its style and the
 * default. LineStyle() gives a font size of 16 where a label's default is 17, so the number shows
 * where a value came from. An own value hides the style's, and clearing it uncovers whatever the
 * style holds at that moment. Setter values are checked when they are added to a style, the target
 * type when the style is set on an element. The dictionary test stores the same style under a key.
 */
#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/ResourceDictionary.h"
#include "platform/forms/Style.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace Platform::Forms {
namespace {

// Each call builds a new style, so one test cannot affect another through it. Both font size
// setters stay in the list, which the dictionary test relies on when it counts three.
std::shared_ptr<Style> LineStyle() {
    auto style = Style::For<Label>("Label");
    style->Add(Label::FontSizeProperty(), 14)
        .Add(Label::TextColorProperty(), Color::FromHex("#011D49"))
        .Add(Label::FontSizeProperty(), 16); // a later setter of the same property wins
    return style;
}

TEST(StyleTest, SettersApplyInOrder) {
    auto label = std::make_shared<Label>();
    label->SetStyle(LineStyle());
    EXPECT_EQ(label->FontSize(), 16);
    // #011D49 in decimal: 0x01 = 1, 0x1D = 29, 0x49 = 73.
    EXPECT_EQ(label->TextColor(), Color::FromRgb(1, 29, 73));
}

TEST(StyleTest, ValueSetOnTheElementWins) {
    auto before = std::make_shared<Label>();
    before->SetFontSize(30);
    before->SetStyle(LineStyle());
    EXPECT_EQ(before->FontSize(), 30) << "a value set before the style";

    auto after = std::make_shared<Label>();
    after->SetStyle(LineStyle());
    after->SetFontSize(30);
    EXPECT_EQ(after->FontSize(), 30) << "a value set after the style";
    after->ClearValue(Label::FontSizeProperty());
    EXPECT_EQ(after->FontSize(), 16) << "clearing it brings the style's value back";
}

// A value set on the element hides the style's value; what ClearValue brings back depends on what happened
// to the style meanwhile, and only real changes are announced.
TEST(StyleTest, HiddenStyleValueReturnsAfterClearValue) {
    using Step = std::function<void(Label&)>;
    // The step captures the size by value because it runs after this lambda has returned.
    auto setLocal = [](double size) { return Step([size](Label& label) { label.SetFontSize(size); }); };
    // The font family is set either way, so an empty size still gives a real style, only one that
    // has no font size.
    auto styleWith = [](std::optional<double> size) {
        return Step([size](Label& label) {
            auto style = Style::For<Label>("Label");
            style->Add(Label::FontFamilyProperty(), "Serif");
            if (size)
                style->Add(Label::FontSizeProperty(), *size);
            label.SetStyle(style);
        });
    };
    // 40 differs from the style's 16 and the default 17, so the binding taking effect shows up as
    // a change.
    auto source = std::make_shared<Label>();
    source->SetFontSize(40);
    auto bindToSource = [source](Label& label) {
        Binding binding("FontSize", BindingMode::OneWay);
        binding.Source = Value(source);
        label.SetBinding(Label::FontSizeProperty(), binding);
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        double expected;
        int changes; // FontSize changes announced after the first style
    };
    // The count includes the change made by ClearValue. "Set twice" goes 16, 30, 31, 16: three
    // changes. With the style replaced it goes 16, 30, 20: setting the new style announces
    // nothing, because 30 still hides it. Setting 16 over the style's 16 and clearing it again
    // never changes the effective value, so it counts 0.
    const Case cases[] = {
        {"set twice", {setLocal(30), setLocal(31)}, 16, 3},
        {"set to the style's own value", {setLocal(16)}, 16, 0},
        {"the style replaced by one with another value", {setLocal(30), styleWith(20)}, 20, 2},
        {"the style replaced by one without it", {setLocal(30), styleWith(std::nullopt)}, 17, 2},
        {"set by a binding", {bindToSource}, 16, 2},
    };
    for (const auto& c : cases) {
        auto label = std::make_shared<Label>();
        label->SetStyle(LineStyle());
        int changes = 0;
        // Subscribed after SetStyle, so the step from the default 17 to the style's 16 is not
        // counted.
        label->PropertyChanged.Subscribe([&changes](BindableObject&, const PropertyChangedEventArgs& args) {
            changes += args.PropertyName == "FontSize";
        });
        for (const auto& step : c.steps)
            step(*label);
        label->ClearValue(Label::FontSizeProperty());
        EXPECT_EQ(label->FontSize(), c.expected) << c.name;
        EXPECT_EQ(changes, c.changes) << c.name;
        EXPECT_EQ(label->GetBinding(Label::FontSizeProperty()), nullptr) << c.name << ": ClearValue ends a one-way binding";
        label->SetStyle(nullptr);
        EXPECT_EQ(label->FontSize(), 17) << c.name << ": no style, no value of its own";
    }
}

TEST(StyleTest, ReplacingTheStyleTakesItsValuesAway) {
    auto label = std::make_shared<Label>();
    label->SetStyle(LineStyle());
    auto other = Style::For<Label>("Label");
    other->Add(Label::FontFamilyProperty(), "Serif");
    label->SetStyle(other);
    EXPECT_EQ(label->FontSize(), 17) << "back to the default";
    EXPECT_TRUE(label->TextColor().IsDefault());
    EXPECT_EQ(label->FontFamily(), "Serif");
}

TEST(StyleTest, WrongTargetAndWrongValuesFailEarly) {
    auto button = std::make_shared<Button>();
    // The style targets Label, so the button refuses it and is left without a style.
    EXPECT_THROW(button->SetStyle(LineStyle()), ValueTypeError);
    EXPECT_EQ(button->Style(), nullptr);
    auto style = Style::For<Button>("Button");
    EXPECT_THROW(style->Add(Button::BorderWidthProperty(), "wide"), ValueTypeError);
}

TEST(StyleTest, PerPlatformSetterResolvesForTheRunningPlatform) {
    // A style made for a base type can be set on a derived element, here a Label.
    auto style = Style::For<VisualElement>("VisualElement");
    style->Add(VisualElement::HeightRequestProperty(), OnPlatform<double>{40.0, 45.0, 45.0});
    auto label = std::make_shared<Label>();
    label->SetStyle(style);
    EXPECT_EQ(label->HeightRequest(), 40);
}

TEST(ResourceDictionaryTest, KeyedEntriesInOrder) {
    ResourceDictionary resources;
    resources.Add("FontFamilyA", OnPlatform<std::string>{"Font-i", "Font-a", ""});
    resources.Add("LabelStyleLine", LineStyle());
    EXPECT_THROW(resources.Add("FontFamilyA", "again"), std::invalid_argument);
    // Get returns the text for the running platform, not the OnPlatform object that was added.
    EXPECT_EQ(resources.Get<std::string>("FontFamilyA"), "Font-i");
    auto style = resources["LabelStyleLine"].Get<std::shared_ptr<Style>>();
    EXPECT_EQ(style->Setters().size(), 3u);
    EXPECT_THROW(resources["Missing"], std::out_of_range);
    // The refused duplicate and the lookup of a missing key have added nothing. The assertion is
    // fatal because begin() is dereferenced next.
    ASSERT_EQ(resources.Count(), 2u);
    EXPECT_EQ(resources.begin()->first, "FontFamilyA");
}

} // namespace
} // namespace Platform::Forms
