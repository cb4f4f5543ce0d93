/*
 * Gives the service tests one sandbox per process and points both API clients at it through
 * environment variables, along with an application whose properties hold the login token. The
 * fixture's set-up starts the sandbox on first use and then wipes request logs, faults and
 * properties, so a test that needs a token stores it afterwards. The token helpers log in with a
 * real request and wipe that server's log, which lets OnlyRequest see just what the test itself
 * sent.
 */
#include "tests/services/ServicesTestSupport.h"

#include "platform/forms/Application.h"
#include "platform/forms/DependencyService.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "tests/sandbox/Fetch.h"
#include "tests/sandbox/SandboxFixture.h"

#include <nlohmann/json.hpp>

#include <cstdlib>

namespace ServicesTest {
namespace {

// Uses Fetch instead of the services under test. An answer without a text in FirstText throws
// here, so a refused login cannot pass as an empty token.
std::string Login(const std::string& url) {
    const auto response =
        SandboxTest::Fetch({.Method = "POST",
                            .Url = url,
                            .Headers = {},
                            .Body = nlohmann::json{{"FirstText", SandboxTest::UserName},
                                                   {"SecondText", SandboxTest::Password}}
                                        .dump(),
                            .AcceptGzip = false,
                            .CaFile = std::nullopt});
    return nlohmann::json::parse(response.Body).at("FirstText").get<std::string>();
}

// One object for the host and for TestSandboxUploadFolder, so both name the same folder.
const Sandbox::SandboxOptions& TestSandboxOptions() {
    static const Sandbox::SandboxOptions options = SandboxTest::TestOptions();
    return options;
}

} // namespace

Sandbox::SandboxHost& TestSandbox() {
    static Sandbox::SandboxHost host(TestSandboxOptions());
    // Runs once, after the host exists, because it needs the two roots; the final 1 overwrites
    // values already in the environment. Later calls do not set them again, so a redirect by
    // PointAtClosedPorts after the first call lasts.
    static const bool pointed = [] {
        ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), host.KvarRoot().c_str(), 1);
        ::setenv(std::string(SecondaryApiSettings::EnvironmentVariable).c_str(), host.CargomindRoot().c_str(), 1);
        return true;
    }();
    (void)pointed;
    return host;
}

std::filesystem::path TestSandboxUploadFolder() { return TestSandboxOptions().UploadFolder; }

void PointAtClosedPorts() {
    // The server lives only inside the lambda: its address is copied into the result, then the
    // server is destroyed with the scope.
    auto closedRoot = [] {
        Sandbox::HttpServer server({}, [](const Sandbox::SandboxRequest&) { return Sandbox::SandboxResponse{}; });
        return server.Origin() + "/api";
    };
    ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), closedRoot().c_str(), 1);
    ::setenv(std::string(SecondaryApiSettings::EnvironmentVariable).c_str(), closedRoot().c_str(), 1);
}

Platform::Forms::Application& TestApplication() {
    // NOTE: no properties store is installed, so the dictionary lives in memory only.
    static Platform::Forms::Application application;
    return application;
}

void StoreLoginToken(const std::string& token) {
    TestApplication().Properties().insert_or_assign(std::string(ApiConstants::LoginTokenKey), token);
}

void ClearProperties() {
    TestApplication().Properties().clear();
}

void RegisterProvider(std::shared_ptr<HttpClientProvider> provider) {
    Platform::Forms::DependencyService::RegisterSingleton<HttpClientProvider>(std::move(provider));
}

std::string KvarToken() {
    auto token = Login(TestSandbox().KvarRoot() + "/account/login");
    TestSandbox().Kvar().ClearRequests();
    return token;
}

std::string CargomindToken() {
    auto token = Login(TestSandbox().CargomindRoot() + "/auth/login");
    TestSandbox().Cargomind().ClearRequests();
    return token;
}

Sandbox::SandboxRequest OnlyRequest(const Sandbox::HttpServer& server) {
    const auto requests = server.Requests();
    // EXPECT, since ASSERT needs a function returning void. With a wrong count the test is marked
    // failed but goes on with the last request, or with an empty one if there is none.
    EXPECT_EQ(requests.size(), 1u);
    return requests.empty() ? Sandbox::SandboxRequest{} : requests.back();
}

std::vector<Sandbox::MultipartPart> PartsOf(const Sandbox::SandboxRequest& request) {
    return Sandbox::ParseMultipart(request.Header("Content-Type").value_or(""), request.Body);
}

std::vector<std::uint8_t> JpegBytes() {
    const std::string jpeg = SandboxTest::SmallJpeg();
    return std::vector<std::uint8_t>(jpeg.begin(), jpeg.end());
}

void ServicesFixture::SetUp() {
    TestSandbox();
    Kvar().ClearRequests();
    Kvar().ClearFaults();
    Cargomind().ClearRequests();
    Cargomind().ClearFaults();
    ClearProperties();
}

} // namespace ServicesTest
