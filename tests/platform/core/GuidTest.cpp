#include "platform/core/Guid.h"

#include "platform/core/Exceptions.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Platform::Guid;

TEST(GuidTest, FormatsTheBytesInEachLayout) {
    const Guid guid(Guid::Bytes{0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD,
                                0xEE, 0xFF});
    struct Case {
        const char* Format;
        const char* Text;
    };
    for (const auto& [format, text] : {Case{"N", "00112233445566778899aabbccddeeff"},
                                       Case{"D", "00112233-4455-6677-8899-aabbccddeeff"},
                                       Case{"", "00112233-4455-6677-8899-aabbccddeeff"},
                                       Case{"B", "{00112233-4455-6677-8899-aabbccddeeff}"},
                                       Case{"P", "(00112233-4455-6677-8899-aabbccddeeff)"}}) {
        SCOPED_TRACE(format);
        EXPECT_EQ(guid.ToString(format), text);
    }
    EXPECT_EQ(guid.ToString(), guid.ToString("D"));
    EXPECT_EQ(Guid().ToString("N"), std::string(32, '0'));
}

TEST(GuidTest, AnUnknownFormatIsAnError) {
    for (const char* format : {"X", "n", "NN", "d"})
        EXPECT_THROW((void)Guid().ToString(format), Platform::FormatException) << format;
}

TEST(GuidTest, NewGuidsAreRandomVersionFourAndDiffer) {
    std::set<std::string> seen;
    std::set<std::string> prefixes;
    for (int i = 0; i < 1000; ++i) {
        const auto text = Guid::NewGuid().ToString("D");
        EXPECT_EQ(text[14], '4') << text;                       // version
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text; // variant
        seen.insert(text);
        prefixes.insert(text.substr(0, 5));
    }
    EXPECT_EQ(seen.size(), 1000u);
    // Five hex digits give about a million prefixes: a thousand draws share one now and then, never many.
    EXPECT_GT(prefixes.size(), 990u);
}

} // namespace
