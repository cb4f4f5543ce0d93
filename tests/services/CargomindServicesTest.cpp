// Every Cargomind operation against the sandbox: verb, path, body, result, and its error behaviour.

#include "platform/core/Log.h"
#include "platform/http/HttpExceptions.h"
#include "services/CodeLookupService.h"
#include "services/PhotoUploadService.h"
#include "services/RecordService.h"
#include "services/SecondaryAccountService.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

using namespace ServicesTest;
using Sandbox::Fault;

namespace {

// Runs the record, photo, login and code look-up services against the sandbox server and checks
// both what goes out and what comes back. The fixture signs in before each test, so a call starts
// with a token already stored. A test makes one call, reads the request the sandbox recorded, then
// sets faults on a route to see how the service reports trouble. Services differ here: a failure
// may surface as an empty optional, as false or as an exception, and the tests pin which one
// applies to which kind of failure.
class CargomindServicesTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // Stored after the base set-up, so the token goes on top of the state the base prepares.
        StoreLoginToken(CargomindToken());
    }
};

// The sandbox answers both codes with a body: the first has Found true and key K-0017, the second
// has Found false.
constexpr const char* FoundCode = "340123450000000017";
constexpr const char* NotFoundCode = "340123450000000048";

// Pins three outcomes that callers must keep apart: a list, no value for a missing number, and an
// exception for a body that cannot be parsed.
TEST_F(CargomindServicesTest, GetRecordsAppendsTheNumber) {
    const auto records = RecordService::GetRecordsAsync(1).Result();
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ((*records)[0].Id, 7001);
    EXPECT_EQ(OnlyRequest(Cargomind()).Target, "/api/records/1");
    EXPECT_TRUE(RecordService::GetRecordsAsync(2).Result().has_value());
    EXPECT_FALSE(RecordService::GetRecordsAsync(3).Result().has_value()); // 404

    // An empty array is still an answer, so the optional holds an empty list. It must not collapse
    // into the no-value result that a 404 gives.
    Cargomind().SetFault("GET", "/api/records/1", Fault::WithJsonBody("[]"));
    EXPECT_TRUE(RecordService::GetRecordsAsync(1).Result()->empty());
    Cargomind().SetFault("GET", "/api/records/1", Fault::WithBody(Fault::BodyKind::Malformed));
    EXPECT_THROW(RecordService::GetRecordsAsync(1).Result(), Platform::Json::JsonException);
}

TEST_F(CargomindServicesTest, RecordPhotoSendsThePhotoThenTheId) {
    const auto photo = JpegBytes();
    // The server accepts the request but the upload still counts as failed, so the result cannot
    // be taken from the status alone.
    EXPECT_FALSE(RecordService::UploadPhotoAsync(42, photo).Result()); // no record 42: success status, false
    const auto request = OnlyRequest(Cargomind());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/records/photo");
    // Through the shared client: Accept and both default headers.
    EXPECT_EQ(request.Header("Accept"), "application/json");
    EXPECT_EQ(request.Header("X-Field-Client"), "field-app/1");
    const auto parts = PartsOf(request);
    ASSERT_EQ(parts.size(), 2u);
    // The whole header list is compared, so an extra header fails the test, and so does a name or
    // filename added to the disposition. With no names on the parts, their order is what tells
    // photo from id.
    EXPECT_EQ(parts[0].Headers, (Sandbox::HeaderList{{"Content-Disposition", "form-data"}, {"Content-Type", "image/jpeg"}}));
    EXPECT_EQ(parts[0].Body, std::string(photo.begin(), photo.end()));
    EXPECT_EQ(parts[1].Headers, (Sandbox::HeaderList{{"Content-Disposition", "form-data"},
                                                     {"Content-Type", "text/plain; charset=utf-8"}}));
    EXPECT_EQ(parts[1].Body, "42");

    EXPECT_TRUE(RecordService::UploadPhotoAsync(7001, photo).Result());
    // A 500 is an answer and becomes false; a dropped connection is no answer and throws. Callers
    // need to handle both.
    Cargomind().SetFault("POST", "/api/records/photo", Fault::WithStatus(500));
    EXPECT_FALSE(RecordService::UploadPhotoAsync(7001, photo).Result());
    Cargomind().SetFault("POST", "/api/records/photo", Fault::Dropped());
    EXPECT_THROW(RecordService::UploadPhotoAsync(7001, photo).Result(), Platform::Http::HttpRequestException);
}

TEST_F(CargomindServicesTest, PhotoUploadPutsTheKeyInPathAndPartAndTheCategoryInThePath) {
    const auto photo = JpegBytes();
    EXPECT_TRUE(PhotoUploadService::UploadPhotoAsync("K 0031/B", photo, "Damage & loss").Result());
    const auto request = OnlyRequest(Cargomind());
    // Each value is escaped as a single path segment: the space becomes %20, the slash %2F and the
    // ampersand %26. An unescaped slash would split the key into two segments.
    EXPECT_EQ(request.Target, "/api/photos/K%200031%2FB/Damage%20%26%20loss");
    const auto parts = PartsOf(request);
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].Header("Content-Type"), "image/jpeg");
    // Inside the multipart body the key travels as it is, since escaping belongs to the path.
    EXPECT_EQ(parts[1].Body, "K 0031/B");

    EXPECT_FALSE(PhotoUploadService::UploadPhotoAsync("K-9999", photo, "x").Result()); // unknown key: false
    // The wildcard covers the key and category segments, so the fault applies whatever values the
    // upload puts there.
    Cargomind().SetFault("POST", "/api/photos/*", Fault::WithStatus(404));
    EXPECT_FALSE(PhotoUploadService::UploadPhotoAsync("K-0017", photo, "x").Result());
    // A refusal by status gives false, but a reply that isn't JSON throws, so it can't be mistaken
    // for a refused photo.
    Cargomind().SetFault("POST", "/api/photos/*", Fault::WithBody(Fault::BodyKind::NonJson));
    EXPECT_THROW(PhotoUploadService::UploadPhotoAsync("K-0017", photo, "x").Result(),
                 Platform::Http::UnsupportedMediaTypeException);
}

TEST_F(CargomindServicesTest, LoginReadsTokenAndDisplayText) {
    // Removes the token the fixture stored, so the login starts from a signed-out state.
    ClearProperties();
    const auto login = SecondaryAccountService::LoginAsync(SandboxTest::UserName, SandboxTest::Password).Result();
    ASSERT_TRUE(login.has_value());
    EXPECT_EQ(login->SecondText, SandboxTest::DisplayText);
    const auto request = OnlyRequest(Cargomind());
    EXPECT_EQ(request.Method, "POST");
    EXPECT_EQ(request.Target, "/api/auth/login");
    EXPECT_EQ(request.Header("Content-Type"), "application/json; charset=utf-8");
    // Refused credentials give an empty optional, not an exception.
    EXPECT_FALSE(SecondaryAccountService::LoginAsync("nobody", "x").Result().has_value());
}

// Separates two kinds of miss: a code the server reports as not found gives a value with Found
// false, while a 404 gives no value.
TEST_F(CargomindServicesTest, LookupsFindTheCodeOrGiveNothing) {
    const auto found = CodeLookupService::GetByCodeAsync(FoundCode).Result();
    ASSERT_TRUE(found.has_value());
    EXPECT_TRUE(found->Found);
    EXPECT_EQ(found->Key, "K-0017");
    EXPECT_EQ(OnlyRequest(Cargomind()).Target, std::string("/api/codes/") + FoundCode);

    const auto notFound = CodeLookupService::GetByCodeAlternateAsync(NotFoundCode).Result();
    ASSERT_TRUE(notFound.has_value());
    EXPECT_FALSE(notFound->Found);
    // The log now holds both look-ups, so the latest entry is read.
    EXPECT_EQ(Cargomind().Requests().back().Target, std::string("/api/codes/search/") + NotFoundCode);

    // Empties the log so that the next look-up is the single request in it.
    Cargomind().ClearRequests();
    EXPECT_FALSE(CodeLookupService::GetByCodeAsync("a/b c?").Result().has_value()); // 404
    // The slash, space and question mark are all escaped. A bare question mark would end the path
    // and start a query.
    EXPECT_EQ(OnlyRequest(Cargomind()).Target, "/api/codes/a%2Fb%20c%3F");
}

TEST_F(CargomindServicesTest, LookupErrorsGiveNothingAndOnlyTheAlternateLogsThem) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so the previous sink must be back before
    // this test returns. Keep ASSERT macros out of the stretch up to that point: a failing one
    // returns early and would leave the sink pointing at a dead vector.
    auto previous = Platform::Log::SetSink([&](std::string_view line) { lines.emplace_back(line); });
    const std::string token = CargomindToken();

    // The one pattern reaches both look-ups, because the alternate's search path also lies under
    // /api/codes/. Each fault meets both calls, yet just the alternate adds lines: 2 faults times
    // 2 lines makes the 4 expected below.
    for (auto fault : {Fault::Dropped(), Fault::WithBody(Fault::BodyKind::Malformed)}) {
        Cargomind().SetFault("GET", "/api/codes/*", fault);
        EXPECT_FALSE(CodeLookupService::GetByCodeAsync(FoundCode).Result().has_value());
        EXPECT_FALSE(CodeLookupService::GetByCodeAlternateAsync(FoundCode).Result().has_value());
    }
    Cargomind().SetFault("GET", "/api/codes/*", Fault::WithStatus(500));
    EXPECT_FALSE(CodeLookupService::GetByCodeAlternateAsync(FoundCode).Result().has_value()); // no error: no line
    Platform::Log::SetSink(previous);

    // Two failed alternate look-ups, two lines each: which code, then the error.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_NE(lines[0].find(FoundCode), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("HttpRequestException"), std::string::npos) << lines[1];
    EXPECT_NE(lines[3].find("JsonException"), std::string::npos) << lines[3];
    for (const auto& line : lines)
        EXPECT_EQ(line.find(token), std::string::npos) << "the token leaked into the log: " << line;
}

} // namespace
