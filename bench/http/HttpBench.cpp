// 1,000 sequential GETs of the item list on loopback through the KVAR shared client, and the same through a new
// client per request (set up the same way) as the peer. Prints the requests per second of both, their ratio, and
// how many TCP connections each opened: the shared client keeps one alive for the whole run.

#include "platform/forms/Application.h"
#include "platform/http/HttpClient.h"
#include "sandbox/Credentials.h"
#include "sandbox/SandboxHost.h"
#include "services/ApiConstants.h"
#include "services/ApiSettings.h"
#include "services/HttpClientProvider.h"
#include "services/PrimaryApiClient.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>

using namespace Platform::Http;

namespace {

constexpr int Requests = 1000;

struct Run {
    double RequestsPerSecond;
    std::size_t Connections;
};

Run Measure(Sandbox::HttpServer& server, const std::function<std::shared_ptr<HttpClient>()>& client) {
    const std::size_t connectionsBefore = server.ConnectionCount();
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < Requests; ++i) {
        const auto response = client()->GetAsync(ApiConstants::ItemsPath).Result();
        if (!response->IsSuccessStatusCode())
            throw std::runtime_error("status " + std::to_string(response->StatusCode()));
        bytes += response->Content().ReadAsStringAsync().Result().size();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (bytes == 0)
        throw std::runtime_error("empty item lists");
    return {Requests / elapsed.count(), server.ConnectionCount() - connectionsBefore};
}

// A client set up as the shared client is, made afresh for each request.
std::shared_ptr<HttpClient> NewClient(const std::string& token) {
    auto client = HttpClientProvider().CreateClient();
    client->SetTimeout(std::chrono::minutes(2));
    client->SetBaseAddress(PrimaryApiSettings::BaseAddressRoot() + std::string(ApiConstants::PathSeparator));
    auto& headers = client->DefaultRequestHeaders();
    headers.Accept().Add(MediaTypeWithQualityHeaderValue(ApiConstants::JsonMediaType));
    headers.Add(ApiConstants::ServerHeaderName, ApiConstants::PrimaryServerHeaderValue);
    headers.Add(ApiConstants::CommonHeaderName, ApiConstants::DefaultHeaderValue);
    headers.SetAuthorization(AuthenticationHeaderValue(ApiConstants::AuthorizationScheme, token));
    return client;
}

} // namespace

int main() {
    const auto folder = std::filesystem::temp_directory_path() / ("http-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    Sandbox::SandboxOptions options;
    options.KvarPort = 0;
    options.CargomindPort = 0;
    options.UsersFile = folder / "users.json";
    options.UploadFolder = folder / "uploads";
    std::ofstream(*options.UsersFile) << R"({"Users": [)"
                                      << Sandbox::Credentials::MakeEntry("bench", "Bench", "bench-password", 1000)
                                      << "]}";
    int status = 0;
    try {
        Sandbox::SandboxHost host(options);
        ::setenv(std::string(PrimaryApiSettings::EnvironmentVariable).c_str(), host.KvarRoot().c_str(), 1);

        // A real login, stored where the login screen stores it.
        auto login = std::make_shared<StringContent>(R"({"FirstText":"bench","SecondText":"bench-password"})", "utf-8",
                                                     ApiConstants::JsonMediaType);
        const auto answer = HttpClient().PostAsync(host.KvarRoot() + "/account/login", login).Result();
        const std::string body = answer->Content().ReadAsStringAsync().Result();
        const auto start = body.find(":\"") + 2;
        const std::string token = body.substr(start, body.find('"', start) - start);
        Platform::Forms::Application application;
        application.Properties().insert_or_assign(std::string(ApiConstants::LoginTokenKey), token);

        // Warm-up through a client of its own; the shared client's first fetch (its set-up and its one
        // connection) counts in its run.
        NewClient(token)->GetAsync(ApiConstants::ItemsPath).Result();
        const Run shared = Measure(host.Kvar(), [] { return PrimaryApiClient::GetClient(); });
        const Run fresh = Measure(host.Kvar(), [&] { return NewClient(token); });

        std::printf("%d sequential GETs of the item list on loopback (%s)\n", Requests, host.KvarRoot().c_str());
        std::printf("  shared client:             %8.0f requests/s, %zu TCP connection(s)\n", shared.RequestsPerSecond,
                    shared.Connections);
        std::printf("  new client per request:    %8.0f requests/s, %zu TCP connection(s)\n", fresh.RequestsPerSecond,
                    fresh.Connections);
        std::printf("  ratio shared / new client: %8.2f\n", shared.RequestsPerSecond / fresh.RequestsPerSecond);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "http_bench: %s\n", error.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
