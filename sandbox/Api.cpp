#include "sandbox/Api.h"

#include "platform/core/Text.h"
#include "sandbox/JpegCheck.h"
#include "sandbox/PathText.h"

namespace Sandbox {
namespace {

constexpr std::string_view AuthorizationScheme = "Bearer";
constexpr std::string_view PhotoMediaType = "image/jpeg";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return Platform::Text::StartsWithIgnoringAsciiCase(text, prefix);
}

SandboxResponse Unauthorized() {
    auto response = SandboxResponse::Error(401, "a valid login token is required");
    response.Headers.emplace_back("WWW-Authenticate", std::string(AuthorizationScheme));
    return response;
}

} // namespace

Api::Api(Context context) : context_(std::move(context)), uploads_(context_.UploadFolder) {}

Api::~Api() = default;

SandboxReply Api::Handle(const SandboxRequest& request) {
    // A path that cannot be decoded is the client's error, whatever route it was meant for.
    if (!DecodePathSegments(request.Path()))
        return SandboxResponse::Error(400, "malformed percent-encoding in the path");
    const auto path = SegmentsUnder(request.Path(), {"api"});
    if (!path)
        return SandboxResponse::Error(404, "no such route");
    if (request.Method == "GET" && *path == Segments{"ping"})
        return JsonValue(true);
    if (auto open = RouteOpen(request, *path))
        return std::move(*open);
    if (!IsAuthorized(request))
        return Unauthorized();
    if (request.Method == "POST" && path->size() == 4 && (*path)[0] == "uploads") {
        auto form = ReadPhotoForm(request, 1);
        if (auto* error = std::get_if<SandboxResponse>(&form))
            return std::move(*error);
        return StoreUpload(request, Segments(path->begin() + 1, path->end()),
                           std::get<std::vector<MultipartPart>>(form));
    }
    if (auto routed = RouteAuthorized(request, *path))
        return std::move(*routed);
    return SandboxResponse::Error(404, "no such route");
}

bool Api::IsAuthorized(const SandboxRequest& request) const {
    const auto header = request.Header("Authorization");
    if (!header || header->size() <= AuthorizationScheme.size() + 1 || !StartsWithNoCase(*header, AuthorizationScheme) ||
        (*header)[AuthorizationScheme.size()] != ' ')
        return false;
    return context_.Tokens->IsValid(std::string_view(*header).substr(AuthorizationScheme.size() + 1));
}

SandboxReply Api::SignIn(std::optional<std::string> userName, std::optional<std::string> password,
                         std::function<SandboxResponse(const Session&)> answer) {
    if (!userName || !password)
        return LoginRefused();
    if (auto locked = LockedOut(*userName))
        return std::move(*locked);
    return DeferredResponse([this, userName = std::move(*userName), password = std::move(*password),
                             answer = std::move(answer)]() -> SandboxResponse {
        // Requests queued before the lock took hold are held to it too; the check takes the attempt in the
        // same step, so attempts on the other worker threads count at once.
        if (const auto wait = throttle_.Begin(userName))
            return LockedResponse(*wait);
        std::optional<std::string> displayText;
        try {
            displayText = Users().Verify(userName, password);
        } catch (...) {
            throttle_.Failed(userName); // ends the attempt it took
            throw;
        }
        if (!displayText) {
            throttle_.Failed(userName);
            return LoginRefused();
        }
        throttle_.Succeeded(userName);
        return answer(Session{context_.Tokens->Issue(), std::move(*displayText)});
    });
}

std::optional<SandboxResponse> Api::LockedOut(std::string_view userName) {
    const auto wait = throttle_.Locked(userName);
    if (!wait)
        return std::nullopt;
    return LockedResponse(*wait);
}

SandboxResponse Api::LockedResponse(std::chrono::seconds wait) {
    auto response = SandboxResponse::Error(429, "too many failed logins for this user name; try again later");
    response.Headers.emplace_back("Retry-After", std::to_string(wait.count()));
    return response;
}

SandboxResponse Api::LoginRefused() {
    return SandboxResponse::Error(401, "unknown user name or wrong password");
}

std::variant<std::vector<MultipartPart>, SandboxResponse> Api::ReadPhotoForm(const SandboxRequest& request,
                                                                             std::size_t partCount) const {
    std::vector<MultipartPart> parts;
    try {
        parts = ParseMultipart(request.Header("Content-Type").value_or(""), request.Body);
    } catch (const std::invalid_argument& error) {
        return SandboxResponse::Error(400, error.what());
    }
    if (parts.size() != partCount)
        return SandboxResponse::Error(400, "expected " + std::to_string(partCount) + " parts, got " +
                                               std::to_string(parts.size()));
    if (!StartsWithNoCase(parts[0].Header("Content-Type").value_or(""), PhotoMediaType))
        return SandboxResponse::Error(415, "the photo part is not of type image/jpeg");
    if (!IsJpeg(parts[0].Body))
        return SandboxResponse::Error(415, "the photo part is not a JPEG image");
    return parts;
}

SandboxResponse Api::StoreUpload(const SandboxRequest& request, const Segments& urlTexts,
                                 const std::vector<MultipartPart>& parts) {
    for (const auto& text : urlTexts) {
        if (!IsValidUtf8(text))
            return SandboxResponse::Error(400, "a URL text is not valid UTF-8 once decoded");
    }
    uploads_.Store(request.Method, request.Target, urlTexts, parts);
    return JsonValue(true);
}

SandboxResponse Api::JsonValue(bool value) {
    return SandboxResponse::Json(value ? "true" : "false");
}

} // namespace Sandbox
