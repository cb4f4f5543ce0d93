#include "sandbox/KvarApi.h"

#include "sandbox/ContractNames.h"
#include "sandbox/PathText.h"

#include <nlohmann/json.hpp>

namespace Sandbox {

std::optional<SandboxResponse> KvarApi::RouteOpen(const SandboxRequest& request, const Segments& path) {
    if (request.Method != "POST" || path.size() != 2 || path[0] != "account")
        return std::nullopt;
    if (path[1] == "login") {
        return Login(request, {ContractNames::KvarLoginUserName, ContractNames::KvarLoginPassword,
                               ContractNames::KvarLoginToken, ContractNames::KvarLoginDisplayText});
    }
    if (path[1] == "username") {
        const auto body = nlohmann::json::parse(request.Body, nullptr, false);
        if (!body.is_object())
            return SandboxResponse::Error(400, "the request is not a JSON object");
        const auto userName = body.find(ContractNames::KvarLoginUserName);
        return JsonValue(userName != body.end() && userName->is_string() &&
                         Users().Knows(userName->get<std::string>()));
    }
    return std::nullopt;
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
        const auto body = nlohmann::json::parse(request.Body, nullptr, false);
        if (!body.is_object())
            return SandboxResponse::Error(400, "the period request is not a JSON object");
        Data().AddPeriod(body);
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
