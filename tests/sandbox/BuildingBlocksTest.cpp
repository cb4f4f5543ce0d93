// The sandbox's building blocks: multipart parsing, content coding, path texts, the users file, the JPEG check.

#include "sandbox/ContentCoding.h"
#include "sandbox/Credentials.h"
#include "sandbox/JpegCheck.h"
#include "sandbox/Multipart.h"
#include "sandbox/PathText.h"
#include "tests/sandbox/Fetch.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace Sandbox;

namespace {

// The bodies below write this boundary with two dashes in front of it, so a change here must be
// made in their delimiter lines too.
constexpr std::string_view FormType = "multipart/form-data; boundary=b0undary";

TEST(MultipartTest, PartsKeepOrderHeadersAndBytes) {
    // The body becomes a string from a null-terminated literal, so a \0 added to it would cut the
    // form short. The space after \xD8 ends that escape; a hex digit in its place would be read as
    // part of it.
    const std::string body =
        "--b0undary\r\n"
        "Content-Type: image/jpeg\r\n"
        "Content-Disposition: form-data\r\n"
        "X-Photo-Reference: \r\n"
        "\r\n"
        "\xFF\xD8 raw \r\n bytes\r\n"
        "--b0undary\r\n"
        "Content-Type: text/plain; charset=utf-8\r\n"
        "\r\n"
        "42\r\n"
        "--b0undary--\r\n";
    const auto parts = ParseMultipart(FormType, body);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Headers, (HeaderList{{"Content-Type", "image/jpeg"},
                                            {"Content-Disposition", "form-data"},
                                            {"X-Photo-Reference", ""}}));
    // The line break inside the data is kept, while the one just before the next delimiter belongs
    // to the delimiter and is dropped.
    EXPECT_EQ(parts[0].Body, "\xFF\xD8 raw \r\n bytes");
    // Asked for in lower case although the body spells it Content-Type: the lookup ignores case.
    EXPECT_EQ(parts[1].Header("content-type"), "text/plain; charset=utf-8");
    EXPECT_EQ(parts[1].Body, "42");
}

// A quoted boundary may hold a space, and the quotes are not part of it. A body with nothing but
// the closing delimiter is a valid form without parts, not an error.
TEST(MultipartTest, QuotedBoundaryAndEmptyForm) {
    EXPECT_TRUE(ParseMultipart(R"(multipart/form-data; boundary="a b")", "--a b--\r\n").empty());
}

TEST(MultipartTest, MalformedFormsAreRefusedWithTheirCause) {
    struct Case {
        const char* name;
        std::string_view contentType;
        std::string body;
        // A fragment of the expected message, so the text around it may change but the fragment
        // itself must stay.
        const char* cause;
    };
    const Case cases[] = {
        {"not multipart", "application/json", "{}", "not multipart/form-data"},
        {"no boundary", "multipart/form-data", "--x--", "no boundary"},
        {"no opening boundary", FormType, "hello", "no opening boundary"},
        {"no closing boundary", FormType, "--b0undary\r\n\r\ndata", "without a closing boundary"},
        {"header without colon", FormType, "--b0undary\r\nbroken\r\n\r\nx\r\n--b0undary--", "without a name"},
    };
    for (const auto& c : cases) {
        try {
            (void)ParseMultipart(c.contentType, c.body);
            // Records the failure and lets the loop go on. An exception of a type other than
            // std::invalid_argument is not caught here and would end the test with the later cases
            // not run.
            ADD_FAILURE() << c.name << ": accepted";
        } catch (const std::invalid_argument& error) {
            EXPECT_NE(std::string(error.what()).find(c.cause), std::string::npos) << c.name << ": " << error.what();
        }
    }
}

TEST(ContentCodingTest, ChoosesFromAcceptEncoding) {
    // A weight of zero refuses a coding: "gzip;q=0, deflate" falls to deflate, and "gzip;q=0.0"
    // alone falls to identity. When both are offered without weights, gzip wins.
    const std::pair<std::string_view, ContentCoding> cases[] = {
        {"gzip, deflate", ContentCoding::Gzip},   {"deflate", ContentCoding::Deflate},
        {"gzip;q=0, deflate", ContentCoding::Deflate}, {"GZIP", ContentCoding::Gzip},
        {"", ContentCoding::Identity},            {"br, zstd", ContentCoding::Identity},
        {"gzip;q=0.0", ContentCoding::Identity},
    };
    for (const auto& [header, expected] : cases)
        EXPECT_EQ(ChooseContentCoding(header), expected) << header;
}

TEST(ContentCodingTest, GzipRoundTrips) {
    // The length must stay within the 64 KiB that Gunzip can give back; a longer text would make
    // Gunzip throw.
    const std::string text(5000, 'x');
    EXPECT_EQ(SandboxTest::Gunzip(Encode(ContentCoding::Gzip, text)), text);
}

TEST(PathTextTest, SegmentsAreDecodedOneByOne) {
    // The path is split first and decoded afterwards, so %2F becomes a slash inside its segment:
    // three segments come out, not four.
    EXPECT_EQ(DecodePathSegments("/api/codes/a%2Fb%20c"), (std::vector<std::string>{"api", "codes", "a/b c"}));
    // A doubled slash yields an empty segment rather than being folded away, so later segments
    // keep their positions.
    EXPECT_EQ(DecodePathSegments("/api//x"), (std::vector<std::string>{"api", "", "x"}));
    EXPECT_EQ(DecodePathSegments("/bad%2"), std::nullopt);
    EXPECT_EQ(DecodePathSegments("/bad%zz"), std::nullopt);
    EXPECT_EQ(SegmentsUnder("/api/items/5", {"api"}), (std::vector<std::string>{"items", "5"}));
    EXPECT_EQ(SegmentsUnder("/other/items", {"api"}), std::nullopt);
    EXPECT_EQ(ParseInt32("-12"), -12);
    EXPECT_EQ(ParseInt32("12x"), std::nullopt);
    EXPECT_EQ(ParseInt32(""), std::nullopt);
    // One above the largest 32-bit value, 2147483647: a number out of range gives nullopt and does
    // not wrap to a negative one.
    EXPECT_EQ(ParseInt32("2147483648"), std::nullopt);
}

TEST(CredentialsTest, VerifiesAgainstTheHashedUsersFile) {
    const auto file = std::filesystem::path(testing::TempDir()) / "credentials-test-users.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before Load reads it.
    std::ofstream(file) << R"({"Users": [)" << Credentials::MakeEntry("ann", "Ann Lee", "s3cret", 1000) << "]}";
    const auto credentials = Credentials::Load(file);
    EXPECT_EQ(credentials.Verify("ann", "s3cret"), "Ann Lee");
    EXPECT_EQ(credentials.Verify("ann", "S3cret"), std::nullopt);
    // An unknown user gives the same answer as a wrong password.
    EXPECT_EQ(credentials.Verify("bob", "s3cret"), std::nullopt);
    EXPECT_TRUE(credentials.Knows("ann"));
    EXPECT_FALSE(credentials.Knows("bob"));

    // Opening the file again truncates it, so the new text replaces the first users list. The
    // entry has nothing but a name, and Load throws instead of skipping it.
    std::ofstream(file) << R"({"Users": [{"UserName": "x"}]})";
    EXPECT_THROW((void)Credentials::Load(file), std::runtime_error);
}

TEST(CredentialsTest, TokensAreRandomAndKnownOnlyToTheirStore) {
    // Two stores, because validity belongs to the store that issued the token: a well-formed token
    // from one is refused by the other.
    TokenStore store, other;
    const auto first = store.Issue();
    EXPECT_EQ(first.size(), 64u);
    EXPECT_NE(store.Issue(), first);
    EXPECT_TRUE(store.IsValid(first));
    EXPECT_FALSE(other.IsValid(first));
    EXPECT_FALSE(store.IsValid(""));
}

TEST(JpegCheckTest, OnlyWholeJpegStreamsPass) {
    const std::string jpeg = SandboxTest::SmallJpeg();
    EXPECT_TRUE(IsJpeg(jpeg));
    // The half still starts like a JPEG but has lost its end.
    EXPECT_FALSE(IsJpeg(jpeg.substr(0, jpeg.size() / 2)));
    // The start and end markers are both in place with junk between them, so a check of the outer
    // bytes alone would fail this test.
    EXPECT_FALSE(IsJpeg("\xFF\xD8 not really \xFF\xD9"));
    EXPECT_FALSE(IsJpeg(""));
}

} // namespace
