#include "sandbox/CargomindApi.h"

#include "contracts/cargomind/CargomindRecord10.h"
#include "contracts/cargomind/CargomindRecord16.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "sandbox/PathText.h"

namespace Sandbox {

std::optional<SandboxReply> CargomindApi::RouteOpen(const SandboxRequest& request, const Segments& path) {
    if (request.Method == "GET" && path == Segments{"status"})
        return JsonValue(true);
    if (request.Method == "POST" && path == Segments{"auth", "login"}) {
        Cargomind::ApiModels::CargomindRecord10 login;
        try {
            login = Platform::Json::Read<Cargomind::ApiModels::CargomindRecord10>(request.Body);
        } catch (const Platform::Json::JsonException&) {
            return SandboxResponse::Error(400, "the request is not a login record");
        }
        return SignIn(login.FirstText, login.SecondText, [](const Session& session) {
            Cargomind::ApiModels::CargomindRecord16 response;
            response.FirstText = session.Token;
            response.SecondText = session.DisplayText;
            return SandboxResponse::Json(Platform::Json::Write(response));
        });
    }
    return std::nullopt;
}

std::optional<SandboxResponse> CargomindApi::RouteAuthorized(const SandboxRequest& request, const Segments& path) {
    const std::string& method = request.Method;
    if (method == "GET" && path.size() == 2 && path[0] == "records") {
        auto records = Data().Records(path[1]);
        if (!records)
            return SandboxResponse::Error(404, "no such record list");
        return SandboxResponse::Json(std::move(*records));
    }
    const bool isLookup = path.size() == 2 && path[0] == "codes";
    const bool isAlternateLookup = path.size() == 3 && path[0] == "codes" && path[1] == "search";
    if (method == "GET" && (isLookup || isAlternateLookup)) {
        auto result = Data().CodeResult(path.back());
        if (!result)
            return SandboxResponse::Error(404, "no such code");
        return SandboxResponse::Json(std::move(*result));
    }
    if (method == "POST" && path == Segments{"records", "photo"}) {
        auto form = ReadPhotoForm(request, 2);
        if (auto* error = std::get_if<SandboxResponse>(&form))
            return std::move(*error);
        const auto& parts = std::get<std::vector<MultipartPart>>(form);
        const auto id = ParseInt32(parts[1].Body);
        if (!id)
            return SandboxResponse::Error(400, "the second part is not a record id");
        if (!Data().HasRecord(*id))
            return JsonValue(false);
        return StoreUpload(request, {parts[1].Body}, parts);
    }
    if (method == "POST" && path.size() == 3 && path[0] == "photos") {
        auto form = ReadPhotoForm(request, 2);
        if (auto* error = std::get_if<SandboxResponse>(&form))
            return std::move(*error);
        const auto& parts = std::get<std::vector<MultipartPart>>(form);
        if (parts[1].Body != path[1])
            return SandboxResponse::Error(400, "the key part differs from the key in the path");
        if (!Data().HasKey(path[1]))
            return JsonValue(false);
        return StoreUpload(request, {path[1], path[2]}, parts);
    }
    return std::nullopt;
}

} // namespace Sandbox
