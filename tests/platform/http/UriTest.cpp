/*
 * Checks how Uri parses, resolves, classifies and escapes text, without opening a connection. The
 * tests share no state and can run in any order. Most are tables of inputs, with the input
 * streamed into the assertion so that a failure names its case.
 */
#include "platform/http/HttpExceptions.h"
#include "platform/http/Uri.h"

#include <gtest/gtest.h>

using namespace Platform::Http;

namespace {

TEST(UriTest, ResolvesReferencesAgainstABaseAddress) {
    const Uri base("http://127.0.0.1:8080/api/");
    // In "a/../b" the reference is first joined to the base path as /api/a/../b, then ".." removes
    // "a" and leaves /api/b. An encoded slash such as %2F must stay encoded, since decoding it
    // would add a path segment.
    const std::pair<const char*, const char*> cases[] = {
        {"items", "http://127.0.0.1:8080/api/items"},
        {"items/5", "http://127.0.0.1:8080/api/items/5"},
        {"/root", "http://127.0.0.1:8080/root"},
        {"a/../b", "http://127.0.0.1:8080/api/b"},
        {"../up", "http://127.0.0.1:8080/up"},
        {"./here?x=1", "http://127.0.0.1:8080/api/here?x=1"},
        {"?q=2", "http://127.0.0.1:8080/api/?q=2"},
        {"", "http://127.0.0.1:8080/api/"},
        {"https://other.example/x", "https://other.example/x"},
        {"//host.example/y", "http://host.example/y"},
        {"codes/a%2Fb", "http://127.0.0.1:8080/api/codes/a%2Fb"},
    };
    for (const auto& [reference, expected] : cases)
        EXPECT_EQ(Uri::Resolve(base, reference).ToString(), expected) << reference;
    // Without the trailing separator the last segment of the base is replaced.
    EXPECT_EQ(Uri::Resolve(Uri("http://h/api"), "items").ToString(), "http://h/items");
}

TEST(UriTest, SplitsAbsoluteUris) {
    // The scheme is lowered, Host drops the IPv6 brackets while Authority keeps them, and the
    // fragment is left out of PathAndQuery.
    const Uri uri("HTTPS://[::1]:4443/a/b?c#frag");
    EXPECT_EQ(uri.Scheme(), "https");
    EXPECT_EQ(uri.Host(), "::1");
    EXPECT_EQ(uri.Authority(), "[::1]:4443");
    EXPECT_EQ(uri.PathAndQuery(), "/a/b?c");
    EXPECT_EQ(Uri("http://h").PathAndQuery(), "/");
}

TEST(UriTest, RefusesWhatIsNotAnAbsoluteHttpUri) {
    for (const char* text : {"items", "ftp://h/x", "http:/h", "http://", "http://user@h/", "http://h/a b",
                             "http://h/a\r\nX: 1", "http://[::1/"}) {
        // The braces matter: as a statement, Uri(text); would declare a new variable named text
        // instead of parsing the string.
        EXPECT_THROW(Uri{text}, UriFormatException) << text;
    }
    EXPECT_THROW((void)Uri::Resolve(Uri("http://h/"), "a\nb"), UriFormatException);
}

TEST(UriTest, OnlyLoopbackHostsAreLoopback) {
    for (const char* text : {"http://127.0.0.1/", "http://127.8.9.10:1/", "http://localhost/", "http://LocalHost:5/",
                             "http://[::1]:80/"})
        EXPECT_TRUE(Uri(text).IsLoopback()) << text;
    for (const char* text : {"http://128.0.0.1/", "http://example.com/", "http://localhost.example.com/",
                             "http://[::2]/", "http://10.0.0.1/", "http://127.0.0.1.example/"})
        EXPECT_FALSE(Uri(text).IsLoopback()) << text;
}

TEST(UriTest, EscapeDataStringKeepsOnlyUnreservedCharacters) {
    EXPECT_EQ(Uri::EscapeDataString("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(Uri::EscapeDataString("a/b c?d#e%f&g+h"), "a%2Fb%20c%3Fd%23e%25f%26g%2Bh");
    // Escaping works byte by byte, so a two-byte UTF-8 character becomes two escapes.
    EXPECT_EQ(Uri::EscapeDataString("\xC3\xA4\r\n"), "%C3%A4%0D%0A");
    EXPECT_EQ(Uri::EscapeDataString(""), "");
}

} // namespace
