#include "sandbox/SandboxTypes.h"

#include <nlohmann/json.hpp>

#include <strings.h>

namespace Sandbox {

std::optional<std::string> FindHeader(const HeaderList& headers, std::string_view name) {
    for (const auto& [headerName, value] : headers) {
        if (headerName.size() == name.size() && ::strncasecmp(headerName.data(), name.data(), name.size()) == 0)
            return value;
    }
    return std::nullopt;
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
    return Json(nlohmann::json{{"error", message}}.dump(), status);
}

} // namespace Sandbox
