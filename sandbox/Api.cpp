#include "sandbox/Api.h"

#include "sandbox/JpegCheck.h"
#include "sandbox/PathText.h"

#include <nlohmann/json.hpp>

#include <strings.h>

namespace Sandbox {
namespace {

constexpr std::string_view AuthorizationScheme = "Bearer";
constexpr std::string_view PhotoMediaType = "image/jpeg";

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() && ::strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

SandboxResponse Unauthorized() {
    auto response = SandboxResponse::Error(401, "a valid login token is required");
    response.Headers.emplace_back("WWW-Authenticate", std::string(AuthorizationScheme));
    return response;
}

} // namespace

Api::Api(Context context) : context_(std::move(context)), uploads_(context_.UploadFolder) {}

Api::~Api() = default;

SandboxResponse Api::Handle(const SandboxRequest& request) {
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
    return tokens_.IsValid(std::string_view(*header).substr(AuthorizationScheme.size() + 1));
}

SandboxResponse Api::Login(const SandboxRequest& request, const LoginNames& names) {
    const auto body = nlohmann::json::parse(request.Body, nullptr, false);
    if (!body.is_object())
        return SandboxResponse::Error(400, "the login request is not a JSON object");
    const auto userName = body.find(names.UserName);
    const auto password = body.find(names.Password);
    if (userName == body.end() || password == body.end() || !userName->is_string() || !password->is_string())
        return SandboxResponse::Error(401, "unknown user name or wrong password");
    const auto displayText = Users().Verify(userName->get<std::string>(), password->get<std::string>());
    if (!displayText)
        return SandboxResponse::Error(401, "unknown user name or wrong password");
    nlohmann::json response;
    response[names.Token] = tokens_.Issue();
    response[names.DisplayText] = *displayText;
    return SandboxResponse::Json(response.dump());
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
    uploads_.Store(request.Method, request.Target, urlTexts, parts);
    return JsonValue(true);
}

SandboxResponse Api::JsonValue(bool value) {
    return SandboxResponse::Json(value ? "true" : "false");
}

} // namespace Sandbox
