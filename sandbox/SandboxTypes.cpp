#include "sandbox/SandboxTypes.h"

#include "platform/core/Text.h"

#include <nlohmann/json.hpp>

namespace Sandbox {

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [headerName, value] : headers) {
        if (Platform::Text::EqualsIgnoringAsciiCase(headerName, name))
            return value;
    }
    return std::nullopt;
}

void AnswerGate::Release() {
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        held.swap(held_);
    }
    for (auto& answer : held)
        answer();
}

bool AnswerGate::WaitForArrivals(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, timeout, [&] { return arrivals_ >= count; });
}

std::size_t AnswerGate::Arrivals() const {
    std::lock_guard lock(mutex_);
    return arrivals_;
}

void AnswerGate::Pass(std::function<void()> answer) {
    {
        std::lock_guard lock(mutex_);
        ++arrivals_;
        if (!released_) {
            held_.push_back(std::move(answer));
            answer = nullptr;
        }
    }
    arrived_.notify_all();
    if (answer)
        answer();
}

std::string_view SandboxRequest::Path() const {
    std::string_view target = Target;
    return target.substr(0, target.find('?'));
}

SandboxResponse SandboxResponse::Json(std::string body, int status) {
    SandboxResponse response;
    response.Status = status;
    response.ContentType = "application/json; charset=utf-8";
    response.Body = std::move(body);
    return response;
}

SandboxResponse SandboxResponse::Error(int status, std::string_view message) {
    // Messages quote what the peer sent, which need not be UTF-8; the JSON writer would throw on it.
    return Json(nlohmann::json{{"error", ValidUtf8(message)}}.dump(), status);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of text, or 0.
std::size_t SequenceLength(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte (RFC 3629 table)
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else
        return 0;
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    }
    return length;
}

} // namespace

std::string ValidUtf8(std::string_view text) {
    std::string result;
    result.reserve(text.size());
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0) {
            result += "\xEF\xBF\xBD";
            text.remove_prefix(1);
        } else {
            result.append(text.substr(0, length));
            text.remove_prefix(length);
        }
    }
    return result;
}

bool IsValidUtf8(std::string_view text) {
    while (!text.empty()) {
        const std::size_t length = SequenceLength(text);
        if (length == 0)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

} // namespace Sandbox
