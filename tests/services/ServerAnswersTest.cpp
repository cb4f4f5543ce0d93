// What reaches the servers from outside text in a URL, and what a success with a JSON null body gives.

#include "platform/http/HttpExceptions.h"
#include "platform/storage/FileSystem.h"
#include "platform/storage/StorageFile.h"
#include "platform/storage/StorageFolder.h"
#include "platform/storage/TemporaryDataDirectory.h"
#include "services/AccountService.h"
#include "services/CodeLookupService.h"
#include "services/ItemService.h"
#include "services/PeriodService.h"
#include "services/PhotoUploadService.h"
#include "services/PrimaryApiClient.h"
#include "services/RecordService.h"
#include "services/SecondaryAccountService.h"
#include "services/SecondaryApiClient.h"
#include "tests/sandbox/SandboxFixture.h"
#include "tests/services/ServicesTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace ServicesTest;
using Sandbox::Fault;

namespace {

enum class Server { Kvar, Cargomind };

// Stores no token. The calls in the first test only have to send their request, since their
// results are discarded; in the second a fault supplies every answer.
class ServerAnswersTest : public ServicesFixture {
protected:
    Sandbox::HttpServer& ServerOf(Server server) { return server == Server::Kvar ? Kvar() : Cargomind(); }

    std::string WritePhoto(const std::string& name) {
        const auto folder = Platform::Storage::FileSystem::Current().LocalStorage();
        const auto file = folder->CreateFileAsync(name, Platform::Storage::CreationCollisionOption::ReplaceExisting).Result();
        auto stream = file->OpenAsync(Platform::Storage::FileAccess::ReadAndWrite).Result();
        stream->Write(JpegBytes());
        stream->Close();
        return file->Path();
    }

    Platform::Storage::TemporaryDataDirectory data_;
};

// Codes come from scans, keys, categories and references from server records: each arrives as its own path
// segment with its exact text, and none can move the request out of the API root.
TEST_F(ServerAnswersTest, OutsideTextInAUrlStaysOneSegmentUnderTheApiRoot) {
    const std::string photo = WritePhoto("p.jpg");
    // Three dots are an ordinary file name, unlike . and .., so the file can exist and be
    // uploaded.
    const std::string dotsPhoto = WritePhoto("...");
    const auto bytes = JpegBytes();
    // Call discards its result: only the target that reached the server is compared with Expected.
    struct Row {
        const char* Name;
        Server Target;
        std::function<void()> Call;
        std::string Expected;
    };
    // Two rules show in the expected targets. A segment made only of dots has every dot encoded,
    // .. becoming %2E%2E, because a plain /api/codes/.. can be resolved to /api/ before it is
    // sent. Otherwise dots stay and the separators are encoded: k/.. becomes k%2F.. and a?b#c
    // becomes a%3Fb%23c, so no slash, question mark or hash ends the segment. The [&] calls refer
    // to locals declared above the table, which outlive it.
    const Row rows[] = {
        {"lookup ..", Server::Cargomind, [] { CodeLookupService::GetByCodeAsync("..").Result(); }, "/api/codes/%2E%2E"},
        {"lookup .", Server::Cargomind, [] { CodeLookupService::GetByCodeAsync(".").Result(); }, "/api/codes/%2E"},
        {"lookup with slashes", Server::Cargomind, [] { CodeLookupService::GetByCodeAsync("../../ping").Result(); },
         "/api/codes/..%2F..%2Fping"},
        {"lookup query and fragment", Server::Cargomind, [] { CodeLookupService::GetByCodeAsync("a?b#c").Result(); },
         "/api/codes/a%3Fb%23c"},
        {"alternate lookup ..", Server::Cargomind,
         [] { CodeLookupService::GetByCodeAlternateAsync("..").Result(); }, "/api/codes/search/%2E%2E"},
        {"photo key and category ..", Server::Cargomind,
         [&] { PhotoUploadService::UploadPhotoAsync("..", bytes, "..").Result(); }, "/api/photos/%2E%2E/%2E%2E"},
        {"photo key . and category ...", Server::Cargomind,
         [&] { PhotoUploadService::UploadPhotoAsync(".", bytes, "...").Result(); }, "/api/photos/%2E/%2E%2E%2E"},
        {"photo key with a slash", Server::Cargomind,
         [&] { PhotoUploadService::UploadPhotoAsync("k/..", bytes, "http://x/").Result(); },
         "/api/photos/k%2F../http%3A%2F%2Fx%2F"},
        {"primary file upload parts ..", Server::Kvar,
         [&] { PrimaryApiClient::UploadFileAsync(photo, "..", "..", "").Result(); }, "/api/uploads/p.jpg/%2E%2E/%2E%2E"},
        {"secondary file upload parts . and ..", Server::Cargomind,
         [&] { SecondaryApiClient::UploadFileAsync(photo, ".", "..", "").Result(); }, "/api/uploads/p.jpg/%2E/%2E%2E"},
        {"file named ...", Server::Kvar, [&] { PrimaryApiClient::UploadFileAsync(dotsPhoto, "a", "b", "").Result(); },
         "/api/uploads/%2E%2E%2E/a/b"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        // Both logs are emptied, because the row is checked on both servers: one request at its
        // own, none at the other.
        Kvar().ClearRequests();
        Cargomind().ClearRequests();
        EXPECT_NO_THROW(row.Call());
        EXPECT_EQ(OnlyRequest(ServerOf(row.Target)).Target, row.Expected);
        EXPECT_TRUE(ServerOf(row.Target == Server::Kvar ? Server::Cargomind : Server::Kvar).Requests().empty());
    }
}

// A success whose body is the JSON null means "no record": nothing, as for a failed status. A body that is
// not JSON stays an error, except for the code lookups, which give nothing for every error.
TEST_F(ServerAnswersTest, ASuccessWithANullBodyGivesNothing) {
    // HasResult reduces optionals of different types to one bool, so a single loop can run them
    // all. SwallowsErrors is set only by the code lookup.
    struct Row {
        const char* Name;
        Server Target;
        const char* Method;
        std::string Path;
        std::function<bool()> HasResult;
        bool SwallowsErrors = false;
    };
    // Path has to match what the call requests, as the fault is set by verb and path:
    // GetItemAsync(1001) goes with /api/items/1001. On a mismatch the sandbox would answer by
    // itself and the row would test something else.
    const Row rows[] = {
        {"GetItemAsync", Server::Kvar, "GET", "/api/items/1001",
         [] { return ItemService::GetItemAsync(1001).Result().has_value(); }},
        {"GetItemsAsync", Server::Kvar, "GET", "/api/items",
         [] { return ItemService::GetItemsAsync().Result().has_value(); }},
        {"GetQuantitiesAsync", Server::Kvar, "GET", "/api/quantities",
         [] { return PeriodService::GetQuantitiesAsync().Result().has_value(); }},
        {"GetPeriodsAsync", Server::Kvar, "GET", "/api/periods",
         [] { return PeriodService::GetPeriodsAsync().Result().has_value(); }},
        {"primary login", Server::Kvar, "POST", "/api/account/login",
         [] { return AccountService::LoginAsync("u", "p").Result().has_value(); }},
        {"secondary login", Server::Cargomind, "POST", "/api/auth/login",
         [] { return SecondaryAccountService::LoginAsync("u", "p").Result().has_value(); }},
        {"GetRecordsAsync", Server::Cargomind, "GET", "/api/records/1",
         [] { return RecordService::GetRecordsAsync(1).Result().has_value(); }},
        {"GetByCodeAsync", Server::Cargomind, "GET", "/api/codes/C1",
         [] { return CodeLookupService::GetByCodeAsync("C1").Result().has_value(); }, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        auto& server = ServerOf(row.Target);
        // JSON allows spaces, tabs and line breaks around a value, so the second body is the same
        // null; comparing the raw text with null would miss it.
        for (const char* body : {"null", " \r\n\tnull \n"}) {
            Fault fault = Fault::WithJsonBody(body);
            // Set explicitly so that the answer is a success; a failed status would give nothing
            // anyway and prove little about the body.
            fault.Status = 200;
            server.SetFault(row.Method, row.Path, fault);
            // Starts as true so that a call that throws, and so never assigns it, fails the check
            // below as well.
            bool hasResult = true;
            EXPECT_NO_THROW(hasResult = row.HasResult());
            EXPECT_FALSE(hasResult);
        }
        Fault notJson = Fault::WithBody(Fault::BodyKind::NonJson);
        notJson.Status = 200;
        server.SetFault(row.Method, row.Path, notJson);
        if (row.SwallowsErrors) {
            EXPECT_FALSE(row.HasResult());
        } else {
            EXPECT_THROW(row.HasResult(), Platform::Http::UnsupportedMediaTypeException);
        }
        // With its quotes the body is a JSON string of four letters, not the null value, so the
        // readers must reject it instead of treating it as no record.
        Fault nullText = Fault::WithJsonBody("\"null\"");
        nullText.Status = 200;
        server.SetFault(row.Method, row.Path, nullText);
        if (!row.SwallowsErrors) {
            EXPECT_THROW(row.HasResult(), Platform::Json::JsonException);
        }
        // The base set-up clears faults only between tests, not between rows.
        server.ClearFaults();
    }
}

} // namespace
