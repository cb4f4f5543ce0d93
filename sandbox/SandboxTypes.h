#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace Sandbox {

using HeaderList = std::vector<std::pair<std::string, std::string>>;

// Case-insensitive look-up of the first header with this name.
[[nodiscard]] std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name);

// A request as it arrived: headers in their received order, the body byte for byte. In the server's request
// log a large body is kept only as its size and digest (Body empty, BodyDropped set).
struct SandboxRequest {
    std::string Method;
    std::string Target; // as sent, percent-encoding kept
    HeaderList Headers;
    std::string Body;
    std::chrono::steady_clock::time_point ReceivedAt; // when the whole request had been read
    std::size_t BodySize = 0;
    std::string BodySha256; // lower-case hex; set when the body was dropped from the log
    bool BodyDropped = false;

    // The target without its query.
    [[nodiscard]] std::string_view Path() const;
    [[nodiscard]] std::optional<std::string> Header(std::string_view name) const {
        return FindHeader(Headers, name);
    }
};

// What an API handler answers; the server adds framing, keep-alive and content coding.
struct SandboxResponse {
    int Status = 200;
    std::string ContentType;
    std::string Body;
    HeaderList Headers;

    [[nodiscard]] static SandboxResponse Json(std::string body, int status = 200);
    [[nodiscard]] static SandboxResponse Error(int status, std::string_view message);
};

// Work a handler hands to the server's worker threads (password hashing) instead of doing it on the one
// thread that serves every connection.
using DeferredResponse = std::function<SandboxResponse()>;
using SandboxReply = std::variant<SandboxResponse, DeferredResponse>;

// The text as valid UTF-8: every byte that is not part of a well-formed sequence becomes U+FFFD.
[[nodiscard]] std::string ValidUtf8(std::string_view text);
[[nodiscard]] bool IsValidUtf8(std::string_view text);

// Holds the answers of the requests it is switched on for until the test lets them go, so that a test acts
// while a request is under way without a delay deciding what comes first. Thread-safe.
class AnswerGate {
public:
    // Lets every held answer go; later answers pass at once.
    void Release();
    // Waits until `count` answers have reached the gate since it was made (held, or passed once released);
    // false when the time ran out first.
    bool WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    [[nodiscard]] std::size_t Arrivals() const;

    // The server's side: `answer` runs once the gate is released, at once when it already is, on the thread
    // that releases it.
    void Pass(std::function<void()> answer);

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable arrived_;
    bool released_ = false;
    std::size_t arrivals_ = 0;
    std::vector<std::function<void()>> held_;
};

// A fault switch for one route. Every set field applies; the defaults change nothing.
struct Fault {
    enum class BodyKind {
        Unchanged,
        Malformed, // a JSON content type over a body that is not valid JSON
        NonJson,   // a valid body of another media type
    };

    std::optional<int> Status;           // answer with this status instead of calling the route
    std::chrono::milliseconds Delay{0};  // wait this long before answering (or dropping)
    BodyKind Body = BodyKind::Unchanged;
    std::optional<std::string> JsonBody; // answer with this JSON text as the body
    bool DropConnection = false;         // close the connection instead of answering
    std::shared_ptr<AnswerGate> Gate;    // hold the answer until the gate is released

    [[nodiscard]] static Fault WithStatus(int status) {
        Fault fault;
        fault.Status = status;
        return fault;
    }
    [[nodiscard]] static Fault WithDelay(std::chrono::milliseconds delay) {
        Fault fault;
        fault.Delay = delay;
        return fault;
    }
    [[nodiscard]] static Fault WithBody(BodyKind body) {
        Fault fault;
        fault.Body = body;
        return fault;
    }
    [[nodiscard]] static Fault WithJsonBody(std::string json) {
        Fault fault;
        fault.JsonBody = std::move(json);
        return fault;
    }
    // The route's own answer, held until the test releases the gate.
    [[nodiscard]] static Fault HeldBy(std::shared_ptr<AnswerGate> gate) {
        Fault fault;
        fault.Gate = std::move(gate);
        return fault;
    }
    [[nodiscard]] static Fault Dropped() {
        Fault fault;
        fault.DropConnection = true;
        return fault;
    }
};

} // namespace Sandbox
