#include "sandbox/KvarApi.h"

#include "contracts/kvar/KvarRecord01.h"
#include "contracts/kvar/KvarRecord02.h"
#include "contracts/kvar/PeriodRequest.h"
#include "platform/json/JsonReader.h"
#include "platform/json/JsonWriter.h"
#include "sandbox/PathText.h"

namespace Sandbox {
namespace {

using namespace KVAR::ApiModels;

// The login request record, or nothing when the body is not one.
std::optional<KvarRecord01> ReadLogin(const std::string& body) {
    try {
        return Platform::Json::Read<KvarRecord01>(body);
    } catch (const Platform::Json::JsonException&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<SandboxReply> KvarApi::RouteOpen(const SandboxRequest& request, const Segments& path) {
    if (request.Method != "POST" || path.size() != 2 || path[0] != "account")
        return std::nullopt;
    if (path[1] != "login" && path[1] != "username")
        return std::nullopt;
    const auto login = ReadLogin(request.Body);
    if (!login)
        return SandboxResponse::Error(400, "the request is not a login record");
    if (path[1] == "username")
        return JsonValue(login->FirstText && Users().Knows(*login->FirstText));
    return SignIn(login->FirstText, login->SecondText, [](const Session& session) {
        KvarRecord02 response;
        response.FirstText = session.Token;
        response.SecondText = session.DisplayText;
        return SandboxResponse::Json(Platform::Json::Write(response));
    });
}

std::optional<SandboxResponse> KvarApi::RouteAuthorized(const SandboxRequest& request, const Segments& path) {
    const std::string& method = request.Method;
    if (method == "GET" && path.size() == 1) {
        if (path[0] == "quantities")
            return SandboxResponse::Json(Data().Quantities());
        if (path[0] == "periods")
            return SandboxResponse::Json(Data().Periods());
        if (path[0] == "items")
            return SandboxResponse::Json(Data().Items());
        return std::nullopt;
    }
    if (method == "GET" && path.size() == 2 && path[0] == "items") {
        const auto id = ParseInt32(path[1]);
        if (!id)
            return SandboxResponse::Error(400, "the item id is not a number");
        auto item = Data().Item(*id);
        if (!item)
            return SandboxResponse::Error(404, "no such item");
        return SandboxResponse::Json(std::move(*item));
    }
    if (method == "PUT" && path == Segments{"periods", "request"}) {
        PeriodRequest period;
        try {
            period = Platform::Json::Read<PeriodRequest>(request.Body);
        } catch (const Platform::Json::JsonException& error) {
            return SandboxResponse::Error(400, error.what());
        }
        Data().AddPeriod(Platform::Json::Write(period));
        return JsonValue(true);
    }
    if (method == "POST" && path.size() == 3 && path[0] == "actions" && (path[1] == "one" || path[1] == "two")) {
        const auto id = ParseInt32(path[2]);
        if (!id)
            return SandboxResponse::Error(400, "the id is not a number");
        const bool known = path[1] == "one" ? Data().HasEntry(*id) : Data().HasItem(*id);
        if (!known)
            return SandboxResponse::Error(404, path[1] == "one" ? "no such entry" : "no such item");
        return JsonValue(true);
    }
    return std::nullopt;
}

} // namespace Sandbox
