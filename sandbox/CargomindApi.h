#pragma once

#include "sandbox/Api.h"

namespace Sandbox {

// The Cargomind API (all under /api/):
//   GET  ping | status                  reachability checks, open
//   POST auth/login                     CargomindRecord10 {user name, password} -> CargomindRecord16, open
//   GET  records/<number>               the record list of that number, 404 for another number
//   POST records/photo                  JPEG part, then the record id as text -> true (false: unknown record)
//   GET  codes/<code>                   the code's lookup result, 404 for an unknown code
//   GET  codes/search/<code>            the same through the second look-up route
//   POST photos/<key>/<category>        JPEG part, then the key as text -> true (false: unknown key)
//   POST uploads/<file>/<part 1>/<part 2>   one JPEG part -> true
class CargomindApi final : public Api {
public:
    using Api::Api;

protected:
    std::optional<SandboxReply> RouteOpen(const SandboxRequest& request, const Segments& path) override;
    std::optional<SandboxResponse> RouteAuthorized(const SandboxRequest& request, const Segments& path) override;
};

} // namespace Sandbox
