#pragma once

// Internal to platform/http: the one transfer thread that carries out every request of every client.

#include "platform/http/HttpClientHandler.h"
#include "platform/http/HttpContent.h"
#include "platform/http/HttpResponseMessage.h"
#include "platform/tasks/Task.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Platform::Http::Detail {

// The kept-alive connections of one client. Destroying it closes them (on the transfer thread).
class ConnectionPool {
public:
    ConnectionPool();
    ~ConnectionPool();
    ConnectionPool(const ConnectionPool&) = delete;
    ConnectionPool& operator=(const ConnectionPool&) = delete;

    void* Handle() const { return share_; }               // the curl share handle
    void* EngineHandle() const { return engine_.get(); } // the transfer thread that serves the pool

private:
    std::shared_ptr<void> engine_; // the engine outlives its pools, even at exit
    void* share_;
};

struct TransferRequest {
    std::string Method;
    std::string Url;
    bool IsLoopback = false;
    std::vector<std::pair<std::string, std::string>> Headers; // validated, in sending order
    std::shared_ptr<HttpContent> Content;                     // kept alive while the body is sent
    std::chrono::milliseconds Timeout{0};                     // 0: none
    std::int64_t MaxResponseBytes = 0;                        // decoded body bytes kept at most; 0: no limit
    HttpClientHandler Handler;
    std::shared_ptr<ConnectionPool> Connections;
};

// Queues the transfer and returns at once; the task completes on the transfer thread with the whole response,
// or fails with HttpRequestException (HttpTimeoutException for the time-out).
Task<HttpResponsePtr> StartTransfer(TransferRequest request);

} // namespace Platform::Http::Detail
