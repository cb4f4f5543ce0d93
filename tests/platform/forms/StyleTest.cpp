#include "platform/forms/Button.h"
#include "platform/forms/Label.h"
#include "platform/forms/ResourceDictionary.h"
#include "platform/forms/Style.h"

#include <gtest/gtest.h>

namespace Platform::Forms {
namespace {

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
    EXPECT_THROW(button->SetStyle(LineStyle()), ValueTypeError);
    EXPECT_EQ(button->Style(), nullptr);
    auto style = Style::For<Button>("Button");
    EXPECT_THROW(style->Add(Button::BorderWidthProperty(), "wide"), ValueTypeError);
}

TEST(StyleTest, PerPlatformSetterResolvesForTheRunningPlatform) {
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
    EXPECT_EQ(resources.Get<std::string>("FontFamilyA"), "Font-i");
    auto style = resources["LabelStyleLine"].Get<std::shared_ptr<Style>>();
    EXPECT_EQ(style->Setters().size(), 3u);
    EXPECT_THROW(resources["Missing"], std::out_of_range);
    ASSERT_EQ(resources.Count(), 2u);
    EXPECT_EQ(resources.begin()->first, "FontFamilyA");
}

} // namespace
} // namespace Platform::Forms
