#pragma once

#include "sandbox/Credentials.h"
#include "sandbox/HttpServer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace Sandbox {

// The ports the app's base-address roots point at by default.
inline constexpr std::uint16_t DefaultKvarPort = 47180;
inline constexpr std::uint16_t DefaultCargomindPort = 47181;

struct SandboxOptions {
    std::string Address = "127.0.0.1";
    std::uint16_t KvarPort = DefaultKvarPort; // 0 picks a free port
    std::uint16_t CargomindPort = DefaultCargomindPort;
    std::filesystem::path DataFolder = DefaultDataFolder();
    std::optional<std::filesystem::path> UsersFile; // default: users.json in the data folder
    std::filesystem::path UploadFolder = std::filesystem::temp_directory_path() / "fieldapp-sandbox-uploads";
    std::optional<int> GeneratedItems; // set: this many generated items instead of the sample items
    std::chrono::seconds TokenLifetime = TokenStore::DefaultLifetime;
    std::optional<std::filesystem::path> CertificateFile; // both set: HTTPS on both ports
    std::optional<std::filesystem::path> PrivateKeyFile;

    // The sample data shipped with the sources.
    [[nodiscard]] static std::filesystem::path DefaultDataFolder();
};

// The two sandbox servers: the KVAR API and the Cargomind API, each on its own port, sharing the users file;
// each issues and accepts its own tokens.
// Uploads go to <upload folder>/kvar and <upload folder>/cargomind.
class SandboxHost {
public:
    // Throws std::runtime_error when a data file, the users file, a port or the TLS files fail.
    explicit SandboxHost(const SandboxOptions& options);
    ~SandboxHost();

    [[nodiscard]] HttpServer& Kvar() { return *kvarServer_; }
    [[nodiscard]] HttpServer& Cargomind() { return *cargomindServer_; }
    // The base-address roots for the app: "<origin>/api".
    [[nodiscard]] std::string KvarRoot() const;
    [[nodiscard]] std::string CargomindRoot() const;

private:
    struct Apis;
    std::unique_ptr<Apis> apis_;
    std::unique_ptr<HttpServer> kvarServer_;
    std::unique_ptr<HttpServer> cargomindServer_;
};

} // namespace Sandbox
