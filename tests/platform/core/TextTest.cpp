#include "platform/core/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
namespace Text = Platform::Text;

TEST(TextTest, TrimRemovesOnlyTheCallersBlanks) {
    struct Case {
        std::string_view Input;
        std::string_view Blanks;
        std::string_view Expected;
    };
    const Case cases[] = {
        {"", Text::LineBlanks, ""},
        {" \t\r\n", Text::LineBlanks, ""},
        {"  a b  ", Text::LineBlanks, "a b"},
        {"\r\n\tvalue\n", Text::LineBlanks, "value"},
        // Vertical tab and form feed are blanks only where isspace is the rule.
        {"\v24\f", Text::LineBlanks, "\v24\f"},
        {"\v24\f", Text::AsciiWhiteSpace, "24"},
        // HTTP's optional white space: a CR or LF stays, so a check that refuses it still sees it.
        {" \tgzip\t ", Text::SpaceAndTab, "gzip"},
        {"gzip\r\n", Text::SpaceAndTab, "gzip\r\n"},
        {" #FF0000\t", " ", "#FF0000\t"},
        // No byte of a UTF-8 sequence is a blank: U+00A0 and U+2003 are kept, whole.
        {"\xC2\xA0x\xE2\x80\x83", Text::AsciiWhiteSpace, "\xC2\xA0x\xE2\x80\x83"},
        {" \x85 ", Text::AsciiWhiteSpace, "\x85"},
        {"a\0b "sv, Text::LineBlanks, "a\0b"sv},
        {"\0 x \0"sv, Text::LineBlanks, "\0 x \0"sv},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.Input)));
        EXPECT_EQ(Text::Trim(c.Input, c.Blanks), c.Expected);
    }
    EXPECT_EQ(Text::Trim(" \tx\r\n"), "x"); // LineBlanks by default
}

TEST(TextTest, LetterCaseChangesOnlyAsciiLetters) {
    EXPECT_EQ(Text::AsciiLower("Content-Type: MULTIPART/Form-Data"), "content-type: multipart/form-data");
    EXPECT_EQ(Text::AsciiLower("@[`{ 09 az AZ"), "@[`{ 09 az az");
    EXPECT_EQ(Text::AsciiLower("\xC3\x84\xC4"), "\xC3\x84\xC4"); // UTF-8 A-umlaut and a Latin-1 byte stay
    EXPECT_EQ(Text::AsciiLower("A\0B"sv), "a\0b"sv);

    struct Case {
        std::string_view A;
        std::string_view B;
        bool Equal;
    };
    const Case cases[] = {
        {"", "", true},
        {"Auto", "auto", true},
        {"TRUE", "true", true},
        {"auto", "auto ", false},
        // '@' and '`' sit one below 'A' and 'a', '[' and '{' one above 'Z' and 'z': no letters, no case.
        {"@[", "`{", false},
        {"\xC3\x84", "\xC3\xA4", false}, // A-umlaut and a-umlaut are not ASCII letters
        // Every byte is compared: a NUL does not end the comparison.
        {"a\0b"sv, "a\0c"sv, false},
        {"A\0B"sv, "a\0b"sv, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(std::string(c.A)) + " vs " + ::testing::PrintToString(std::string(c.B)));
        EXPECT_EQ(Text::EqualsIgnoringAsciiCase(c.A, c.B), c.Equal);
        EXPECT_EQ(Text::EqualsIgnoringAsciiCase(c.B, c.A), c.Equal);
    }

    EXPECT_TRUE(Text::StartsWithIgnoringAsciiCase("Multipart/Form-Data; boundary=x", "multipart/form-data"));
    EXPECT_TRUE(Text::StartsWithIgnoringAsciiCase("BOUNDARY=", "boundary="));
    EXPECT_FALSE(Text::StartsWithIgnoringAsciiCase("multipart", "multipart/form-data"));
    EXPECT_FALSE(Text::StartsWithIgnoringAsciiCase("mult\0part/form-data"sv, "mult\0xart"sv));
}

} // namespace
