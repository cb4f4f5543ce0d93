#pragma once

#include "sandbox/SandboxTypes.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Sandbox {

struct ServerOptions {
    std::string Address = "127.0.0.1";
    std::uint16_t Port = 0; // 0 picks a free port
    // Both set: the server speaks HTTPS with this certificate chain and key (PEM files).
    std::optional<std::filesystem::path> CertificateFile;
    std::optional<std::filesystem::path> PrivateKeyFile;
};

using RequestHandler = std::function<SandboxReply(const SandboxRequest&)>;

// Limits on what a peer may send; requests beyond them are answered with 431, 413, 505 or 400 and the
// connection is closed.
inline constexpr std::size_t MaxHeaderBytes = 16 * 1024;
inline constexpr std::size_t MaxHeaderCount = 100;
inline constexpr std::uint64_t MaxBodyBytes = 64ull * 1024 * 1024;

// The request log keeps the most recent requests only; bodies above MaxLoggedBodyBytes, and older bodies once
// the kept bodies pass MaxLoggedBytes together, are kept as size and digest.
inline constexpr std::size_t MaxLoggedRequests = 1000;
inline constexpr std::size_t MaxLoggedBodyBytes = 8 * 1024 * 1024;
inline constexpr std::size_t MaxLoggedBytes = 64 * 1024 * 1024;

// One listening socket served by one I/O thread; deferred work of the handler runs on worker threads. Records
// the requests it reads and applies the fault switches before the handler sees a request. Responses are gzip-
// or deflate-coded when the client accepts it.
class HttpServer {
public:
    // Binds, listens and starts serving; throws std::runtime_error when the address or the TLS files fail.
    HttpServer(ServerOptions options, RequestHandler handler);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    [[nodiscard]] std::uint16_t Port() const;
    [[nodiscard]] bool IsTls() const;
    // "http://127.0.0.1:port" or "https://...", without a trailing slash.
    [[nodiscard]] std::string Origin() const;

    [[nodiscard]] std::vector<SandboxRequest> Requests() const;
    void ClearRequests();
    // Waits until at least `count` requests have been recorded; false when the time ran out first.
    bool WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // The fault applies to requests with this method whose path (target without query, as sent) equals `path`,
    // or starts with it when `path` ends in '*'. A later switch for the same route replaces the earlier one.
    void SetFault(std::string method, std::string path, Fault fault);
    void ClearFaults();

    // TCP connections accepted since start.
    [[nodiscard]] std::size_t ConnectionCount() const;
    // Waits until at least `count` accepts have failed (out of file descriptors, say); the server keeps
    // accepting after each. False when the time ran out first.
    bool WaitForAcceptFailures(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace Sandbox
