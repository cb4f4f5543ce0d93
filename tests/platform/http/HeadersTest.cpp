/*
 * Checks that header collections refuse malformed names and values, keep what they accept in
 * order, and that body contents describe and serialize themselves correctly. Header values are
 * tested through both the plain Add call and the typed accessors, which work on the same stored
 * entries. The content tests then read those headers back from string, byte and multipart bodies,
 * and compare a multipart body with its exact expected text. Nothing here goes over a network.
 */
#include "platform/http/HttpContent.h"
#include "platform/http/HttpHeaders.h"
#include "platform/http/MultipartFormDataContent.h"

#include <gtest/gtest.h>

using namespace Platform::Http;

namespace {

using Entries = std::vector<HttpHeaders::Entry>;

TEST(HeadersTest, ValuesWithControlCharactersAreRefusedWhenAdded) {
    // The explicit length 3 keeps the NUL inside the string, which would otherwise end at it. Tab
    // is refused along with the other control characters.
    const std::string bad[] = {"a\r\nX-Injected: 1", "a\rb", "a\nb", std::string("a\0b", 3), "a\tb", "a\x7f", "\x1b"};
    for (const auto& value : bad) {
        HttpRequestHeaders headers;
        EXPECT_THROW(headers.Add("X-Value", value), HeaderFormatException);
        EXPECT_THROW(headers.SetAuthorization(AuthenticationHeaderValue("Bearer", value)), HeaderFormatException);
        HttpContentHeaders contentHeaders;
        EXPECT_THROW(contentHeaders.Add("X-Part", value), HeaderFormatException);
        // A refused value must leave no partial entry behind.
        EXPECT_EQ(headers.Count(), 0u);
        EXPECT_EQ(contentHeaders.Count(), 0u);
    }
}

TEST(HeadersTest, BadNamesSchemesAndMediaTypesAreRefused) {
    HttpHeaders headers;
    for (const char* name : {"", "Bad Name", "Bad:Name", "X\r\nY", "Ä"})
        EXPECT_THROW(headers.Add(name, "v"), HeaderFormatException) << name;
    EXPECT_THROW(AuthenticationHeaderValue("Two words", "t"), HeaderFormatException);
    EXPECT_THROW(MediaTypeHeaderValue("json"), HeaderFormatException);
    // A quality above 1 is out of range.
    EXPECT_THROW(MediaTypeWithQualityHeaderValue("a/b", 1.5), HeaderFormatException);
    EXPECT_THROW(MultipartFormDataContent("bad\r\nboundary"), HeaderFormatException);
}

TEST(HeadersTest, EmptyValuesAndOrderAreKept) {
    HttpHeaders headers;
    headers.Add("B", "2");
    headers.Add("a", "");
    headers.Add("b", "3");
    // Each entry keeps its own spelling and place, and an empty value is still an entry.
    EXPECT_EQ(headers.Entries(), (Entries{{"B", "2"}, {"a", ""}, {"b", "3"}}));
    // Lookup ignores case, so B and b are read as one header with the values joined in order of
    // adding. Remove works the same way and drops both at once, which is why a second Remove finds
    // nothing.
    EXPECT_EQ(headers.TryGetValue("b"), "2, 3");
    EXPECT_TRUE(headers.Remove("B"));
    EXPECT_FALSE(headers.Remove("B"));
    EXPECT_EQ(headers.Entries(), (Entries{{"a", ""}}));
}

TEST(HeadersTest, AcceptAndAuthorization) {
    HttpRequestHeaders headers;
    headers.Accept().Add(MediaTypeWithQualityHeaderValue("text/html"));
    headers.Accept().Clear();
    headers.Accept().Add(MediaTypeWithQualityHeaderValue("application/json"));
    headers.Accept().Add(MediaTypeWithQualityHeaderValue("text/plain", 0.5));
    EXPECT_EQ(headers.Accept().Count(), 2u);
    // The quality is written only for the value that was given one.
    EXPECT_EQ(headers.TryGetValue("Accept"), "application/json, text/plain; q=0.5");

    headers.SetAuthorization(AuthenticationHeaderValue("Bearer", "one"));
    headers.SetAuthorization(AuthenticationHeaderValue("Bearer", "two"));
    // Setting the authorization again replaces the earlier value, unlike Add, which would append.
    EXPECT_EQ(headers.GetValues("Authorization"), std::vector<std::string>{"Bearer two"});
    EXPECT_EQ(headers.Authorization()->Parameter(), "two");
    headers.Remove("Authorization");
    EXPECT_FALSE(headers.Authorization().has_value());
}

TEST(ContentTest, StringContentDefaultsToPlainUtf8Text) {
    EXPECT_EQ(StringContent("x").Headers().TryGetValue("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(StringContent("{}", "utf-8", "application/json").Headers().TryGetValue("Content-Type"),
              "application/json; charset=utf-8");
    // Raw bytes get no default media type, so the caller has to set one if the receiver needs it.
    EXPECT_EQ(ByteArrayContent({1, 2}).Headers().Count(), 0u);
}

TEST(ContentTest, MultipartPartsAreWrittenInOrderWithTheirHeaders) {
    MultipartFormDataContent form("b0undary");
    auto photo = std::make_shared<ByteArrayContent>(std::vector<std::uint8_t>{0xFF, 0xD8, 0x0D, 0x0A});
    photo->Headers().SetContentType(MediaTypeHeaderValue("image/jpeg"));
    photo->Headers().Add("X-Photo-Reference", "");
    form.Add(photo);
    form.Add(std::make_shared<StringContent>("42"));
    EXPECT_EQ(form.Headers().TryGetValue("Content-Type"), "multipart/form-data; boundary=b0undary");
    // The photo's own last two bytes are CR and LF, so two line ends come before the next
    // boundary: one is data, the other belongs to the delimiter. The disposition line comes first,
    // and the empty header is still written.
    EXPECT_EQ(form.ReadAsStringAsync().Result(),
              "--b0undary\r\n"
              "Content-Disposition: form-data\r\n"
              "Content-Type: image/jpeg\r\n"
              "X-Photo-Reference: \r\n"
              "\r\n"
              "\xFF\xD8\r\n"
              "\r\n"
              "--b0undary\r\n"
              "Content-Disposition: form-data\r\n"
              "Content-Type: text/plain; charset=utf-8\r\n"
              "\r\n"
              "42\r\n"
              "--b0undary--\r\n");
    EXPECT_EQ(form.Length(), form.ReadAsStringAsync().Result().size());
}

TEST(ContentTest, BoundariesAreFreshAndQuotedWhenNeeded) {
    EXPECT_NE(MultipartFormDataContent().Boundary(), MultipartFormDataContent().Boundary());
    // The space forces quotes around the boundary parameter.
    EXPECT_EQ(MultipartFormDataContent("a b").Headers().TryGetValue("Content-Type"),
              "multipart/form-data; boundary=\"a b\"");
}

} // namespace
