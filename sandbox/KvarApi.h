#pragma once

#include "sandbox/Api.h"

namespace Sandbox {

// The KVAR API (all under /api/):
//   GET  ping                      reachability check, open
//   POST account/login             KvarRecord01 {user name, password} -> KvarRecord02 {token, display text}, open
//   POST account/username          KvarRecord01 {user name, null} -> true when the user is known, open
//   GET  quantities | periods | items | items/<id>
//   PUT  periods/request           a PeriodRequest -> true; it joins the period list
//   POST actions/one/<entry id>    (no body) -> true, 404 for an unknown entry
//   POST actions/two/<item id>     (no body) -> true, 404 for an unknown item
//   POST uploads/<file>/<part 1>/<part 2>   one JPEG part -> true
class KvarApi final : public Api {
public:
    using Api::Api;

protected:
    std::optional<SandboxReply> RouteOpen(const SandboxRequest& request, const Segments& path) override;
    std::optional<SandboxResponse> RouteAuthorized(const SandboxRequest& request, const Segments& path) override;
};

} // namespace Sandbox
