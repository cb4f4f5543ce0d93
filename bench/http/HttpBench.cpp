// Sequential GETs of the item list on loopback through the KVAR shared client, and the same through a new
// client per request (set up the same way) as the peer. Prints the requests per second of both, their ratio, and
// how many TCP connections each opened: the shared client keeps one alive for the whole run.
//
// Usage: http_bench [rounds]. Each round sends a block of requests through each side, in turned order, and
// the ratio is taken round by round (bench/common/PairedRuns.h).

#include "bench/common/PairedRuns.h"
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

constexpr int RequestsPerRound = 200;
constexpr int DefaultRounds = 21;

// Requests per second of one block.
double Measure(const std::function<std::shared_ptr<HttpClient>()>& client) {
    std::size_t bytes = 0;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < RequestsPerRound; ++i) {
        const auto response = client()->GetAsync(ApiConstants::ItemsPath).Result();
        if (!response->IsSuccessStatusCode())
            throw std::runtime_error("status " + std::to_string(response->StatusCode()));
        bytes += response->Content().ReadAsStringAsync().Result().size();
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (bytes == 0)
        throw std::runtime_error("empty item lists");
    return RequestsPerRound / elapsed.count();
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

int main(int argc, char** argv) {
    const int rounds = Bench::RoundsArgument(argc, argv, DefaultRounds);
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
        enum Side { Shared, Fresh };
        std::size_t connections[2] = {0, 0};
        const auto rates = Bench::Interleave(2, rounds, [&](int side) {
            const std::size_t before = host.Kvar().ConnectionCount();
            const double rate = side == Shared ? Measure([] { return PrimaryApiClient::GetClient(); })
                                               : Measure([&] { return NewClient(token); });
            connections[side] += host.Kvar().ConnectionCount() - before;
            return rate;
        });

        std::printf("%d rounds of %d sequential GETs of the item list on loopback (%s), in turned order\n", rounds,
                    RequestsPerRound, host.KvarRoot().c_str());
        std::printf("  requests/s, median (min-max):\n");
        std::printf("  shared client:             %s, %zu TCP connection(s)\n",
                    Bench::Describe(Bench::SpreadOf(rates[Shared]), 0).c_str(), connections[Shared]);
        std::printf("  new client per request:    %s, %zu TCP connection(s)\n",
                    Bench::Describe(Bench::SpreadOf(rates[Fresh]), 0).c_str(), connections[Fresh]);
        std::printf("  ratio shared / new client per round: %s\n",
                    Bench::Describe(Bench::RatioSpread(rates[Shared], rates[Fresh]), 2).c_str());
    } catch (const std::exception& error) {
        std::fprintf(stderr, "http_bench: %s\n", error.what());
        status = 1;
    }
    std::filesystem::remove_all(folder);
    return status;
}
