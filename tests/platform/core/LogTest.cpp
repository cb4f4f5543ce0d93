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
