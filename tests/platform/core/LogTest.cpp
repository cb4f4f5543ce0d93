#include "platform/core/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Platform::Log;

TEST(LogTest, SinkSeesTextsAndErrors) {
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    Log::WriteLine("hello");
    Log::WriteLine(std::make_exception_ptr(std::runtime_error("boom")));
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "hello");
    EXPECT_NE(lines[1].find("boom"), std::string::npos);
}

// What reaches the log may come from outside (a scanned label, a server's error text): it must not be able to
// drive the terminal (ESC sequences, C1 controls), rewrite the line (CR) or forge lines (LF, NUL).
TEST(LogTest, ControlCharactersAndStrayBytesAreEscaped) {
    struct Case {
        const char* name;
        std::string text;
        std::string written;
    };
    const std::vector<Case> cases = {
        {"plain text stays", "code lookup: ABC-123 (x=1)", "code lookup: ABC-123 (x=1)"},
        {"letters beyond ASCII stay", "Größe – 東京 \xF0\x9F\x93\xB7", "Größe – 東京 \xF0\x9F\x93\xB7"},
        {"ESC sequence that clears the screen", "label \x1B[2J\x1B[H", "label \\x1b[2J\\x1b[H"},
        {"CR that rewrites the line", "code: 42\rcode: 43", "code: 42\\rcode: 43"},
        {"LF that forges a line", "code: 42\nlogin ok", "code: 42\\nlogin ok"},
        {"NUL and the rest after it", std::string("ab\0cd", 5), "ab\\x00cd"},
        {"tab, bell, DEL", "a\tb\a\x7F", "a\\tb\\x07\\x7f"},
        {"backslash, so an escape cannot be faked", "a\\x1b", "a\\\\x1b"},
        {"C1 control as UTF-8 (CSI)", "\xC2\x9B" "2J \xC2\xA0", "\\xc2\\x9b2J \xC2\xA0"},
        {"lone C1 byte (CSI in 8-bit terminals)", "\x9B" "2J", "\\x9b2J"},
        {"sequence cut short", "end \xE6\x9D", "end \\xe6\\x9d"},
        {"overlong slash", "\xC0\xAF", "\\xc0\\xaf"},
        {"surrogate half", "\xED\xA0\x80", "\\xed\\xa0\\x80"},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", "\\xf4\\x90\\x80\\x80"},
    };
    std::vector<std::string> lines;
    auto previous = Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    for (const auto& c : cases)
        Log::WriteLine(c.text);
    Log::WriteLine(std::runtime_error("bad code \x1B]0;owned\a"));
    Log::SetSink(previous);

    ASSERT_EQ(lines.size(), cases.size() + 1);
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], cases[i].written) << cases[i].name;
    EXPECT_NE(lines.back().find("bad code \\x1b]0;owned\\x07"), std::string::npos) << lines.back();
}

TEST(LogTest, StandardErrorGetsTheEscapedLine) {
    testing::internal::CaptureStderr();
    Log::WriteLine("scanned \x1B[31mred\r\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "scanned \\x1b[31mred\\r\\n\n");
}
