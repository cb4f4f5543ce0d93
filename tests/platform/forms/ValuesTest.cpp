/*
 * Checks the plain values that markup and code give to element properties: parsing from text,
 * equality, storage in Value, and the choice by platform or element. Valid texts are compared with
 * values built directly. Malformed ones must throw FormatError, while an unknown colour name gives
 * an empty result instead. The per-platform expectations rest on the runtime platform being iOS,
 * which the last test checks first.
 */
#include "platform/forms/Color.h"
#include "platform/forms/Device.h"
#include "platform/forms/Enums.h"
#include "platform/forms/FormatError.h"
#include "platform/forms/GridLength.h"
#include "platform/forms/Label.h"
#include "platform/forms/Button.h"
#include "platform/forms/LayoutOptions.h"
#include "platform/forms/Rectangle.h"
#include "platform/forms/Thickness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace Platform::Forms {
namespace {

struct HexCase {
    const char* text;
    Color expected;
};

TEST(ColorTest, FromHexReadsEveryForm) {
    // Eight digits carry alpha first: AB = 171. Short forms double each digit, so 8F00 reads as
    // alpha 88 = 136, red FF = 255, green and blue 0.
    const HexCase cases[] = {
        {"#003B59", Color::FromRgb(0, 59, 89)},
        {"E9A000", Color::FromRgb(233, 160, 0)},
        {"#AB000000", Color::FromRgba(0, 0, 0, 171)},
        {"#fff", Color::FromRgb(255, 255, 255)},
        {"#8F00", Color::FromRgba(255, 0, 0, 136)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Color::FromHex(c.text), c.expected) << c.text;
    // Alpha is read back as a fraction: 171 / 255 = 0.670588.
    EXPECT_NEAR(Color::FromHex("#AB000000").A(), 0.670588, 1e-6);
}

TEST(ColorTest, FromHexRefusesMalformedText) {
    // The accepted forms have 3, 4, 6 or 8 digits. These texts have 0, 2, 5, 7 or 9, and GG0000
    // has a right length but starts with letters that are not hex digits.
    for (const char* text : {"", "#", "#12", "#12345", "#1234567", "#GG0000", "#123456789"})
        EXPECT_THROW(Color::FromHex(text), FormatError) << text;
}

TEST(ColorTest, NamedColoursAndTextForm) {
    EXPECT_EQ(Color::FromName("white"), Color::White());
    EXPECT_EQ(Color::FromName("LightGray"), Color::FromRgb(211, 211, 211));
    // Default is a known name with a value of its own, so it must not be confused with a name that
    // is not found.
    EXPECT_EQ(Color::FromName("Default"), Color::Default());
    EXPECT_FALSE(Color::FromName("NotAColour"));
    EXPECT_EQ(Color::FromRgb(0, 59, 89).ToHex(), "#FF003B59");
    EXPECT_TRUE(Color().IsDefault());
}

// Plain values that repeat share one stored value: sharing must never hand out a value that only compares
// equal, and a stored value must stay what it was for every element that holds it.
TEST(ValueTypesTest, SharedPlainValuesKeepTheirExactValue) {
    const Value zero(0.0);
    // Made while zero is still held: sharing by == would hand out the stored 0.0 here and lose the
    // sign.
    const Value negativeZero(-0.0);
    EXPECT_FALSE(std::signbit(zero.Get<double>()));
    EXPECT_TRUE(std::signbit(negativeZero.Get<double>())) << "-0.0 == 0.0, but it is another value";

    std::vector<Value> frames;
    // i % 20 makes 20 different frames twice each, so the second half repeats values that the
    // first half still holds.
    for (int i = 0; i < 40; ++i)
        frames.emplace_back(Rectangle(i % 20, 0, 10, 10));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(frames[static_cast<std::size_t>(i)].Get<Rectangle>(), Rectangle(i % 20, 0, 10, 10)) << i;
    EXPECT_EQ(Value(Thickness(1, 2, 3, 4)).Get<Thickness>(), Thickness(1, 2, 3, 4));

    // A type without == is equal only to the very same stored value: two made from the same bytes stay apart,
    // so setting the second on a property still counts as a change.
    struct Plain {
        int Number = 7;
    };
    EXPECT_NE(Value(Plain{}), Value(Plain{}));
    const Value kept(Plain{});
    // A copy refers to the same stored value, so it is equal even though the type has no ==.
    EXPECT_EQ(kept, Value(kept));
}

TEST(ValueTypesTest, ParseTexts) {
    EXPECT_EQ(Thickness::Parse("5"), Thickness(5));
    // Two numbers are horizontal, then vertical: 20 for left and right, 0 for top and bottom.
    EXPECT_EQ(Thickness::Parse("20, 0"), Thickness(20, 0, 20, 0));
    EXPECT_EQ(Thickness::Parse("20,0,20,20"), Thickness(20, 0, 20, 20));
    EXPECT_THROW(Thickness::Parse("1,2,3"), FormatError);

    EXPECT_EQ(GridLength::Parse("Auto"), GridLength::Auto());
    EXPECT_EQ(GridLength::Parse("*"), GridLength::Star());
    EXPECT_EQ(GridLength::Parse("2*"), GridLength(2, GridUnitType::Star));
    EXPECT_EQ(GridLength::Parse("0.5*"), GridLength(0.5, GridUnitType::Star));
    EXPECT_EQ(GridLength::Parse("45"), GridLength(45));
    EXPECT_THROW(GridLength::Parse("-1"), FormatError);
    EXPECT_THROW(GridLength::Parse("x*"), FormatError);
    EXPECT_EQ(GridLength(2, GridUnitType::Star).ToString(), "2*");

    EXPECT_EQ(LayoutOptions::Parse("CenterAndExpand"), LayoutOptions::CenterAndExpand());
    EXPECT_EQ(LayoutOptions::Parse("end"), LayoutOptions::End());
    EXPECT_THROW(LayoutOptions::Parse("Middle"), FormatError);

    EXPECT_EQ(Rectangle::Parse("0,0,1,1"), Rectangle(0, 0, 1, 1));
    // The word AutoSize stands for -1 in the width and the height.
    EXPECT_EQ(Rectangle::Parse("0.5, 0, AutoSize, AutoSize"), Rectangle(0.5, 0, -1, -1));
    EXPECT_THROW(Rectangle::Parse("0,0,1"), FormatError);
}

TEST(ValueTypesTest, ParseEnumerations) {
    EXPECT_EQ(ParseEnum<TextAlignment>("Center"), TextAlignment::Center);
    // A number is accepted when it is the value of a member: 1 is Horizontal, while the 7 below is
    // refused.
    EXPECT_EQ(ParseEnum<StackOrientation>("1"), StackOrientation::Horizontal);
    EXPECT_EQ(ParseEnum<Aspect>("AspectFit"), Aspect::AspectFit);
    EXPECT_EQ(ParseEnum<FontAttributes>("Bold, Italic"), FontAttributes::Bold | FontAttributes::Italic);
    EXPECT_EQ(ParseEnum<AbsoluteLayoutFlags>("All"), AbsoluteLayoutFlags::All);
    // Flags can be joined with a bar as well as with a comma.
    EXPECT_EQ(ParseEnum<AbsoluteLayoutFlags>("XProportional|WidthProportional"),
              AbsoluteLayoutFlags::XProportional | AbsoluteLayoutFlags::WidthProportional);
    EXPECT_EQ(ParseEnum<Keyboard>("numeric"), Keyboard::Numeric);
    EXPECT_THROW(ParseEnum<TextAlignment>("Middle"), FormatError);
    EXPECT_THROW(ParseEnum<StackOrientation>("7"), FormatError);
    EXPECT_EQ(ToString(FontAttributes::Bold | FontAttributes::Italic), "Bold, Italic");
}

TEST(ValueTypesTest, FontSizesByNameDependOnTheElement) {
    auto label = std::make_shared<Label>();
    auto button = std::make_shared<Button>();
    EXPECT_EQ(Device::ParseFontSize("Large", label.get()), 22);
    // The same word takes its size from the element given: 17 for a label, 15 for a button.
    EXPECT_EQ(Device::ParseFontSize("Default", label.get()), 17);
    EXPECT_EQ(Device::ParseFontSize("Default", button.get()), 15);
    EXPECT_EQ(Device::ParseFontSize("16.5"), 16.5);
    EXPECT_THROW(Device::ParseFontSize("Huge"), FormatError);
    EXPECT_THROW(Device::ParseFontSize("-3"), FormatError);
    // Markup goes through the property, which knows its element.
    EXPECT_EQ(Button::FontSizeProperty().ConvertFromText("Default", button.get()).Get<double>(), 15);
}

TEST(ValueTypesTest, PerPlatformValuesFollowTheRuntimePlatform) {
    OnPlatform<double> height{40.0, 45.0, 44.0};
    EXPECT_EQ(Device::RuntimePlatform(), "iOS");
    EXPECT_EQ(height.Resolve(), 40);
    EXPECT_EQ(height.ResolveFor(Device::Android), 45);
    OnPlatform<double> androidOnly{std::nullopt, 45.0, 44.0};
    // Without an iOS value, Resolve falls back to the third value, 44, and not to the Android 45.
    EXPECT_EQ(androidOnly.Resolve(), 44);
}

} // namespace
} // namespace Platform::Forms
