#pragma once

#include "sandbox/Credentials.h"
#include "sandbox/Multipart.h"
#include "sandbox/SampleData.h"
#include "sandbox/SandboxTypes.h"
#include "sandbox/UploadStore.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sandbox {

// What both server APIs share: every route lives under /api/; the reachability check and the logins are
// open, every other route needs a token issued by this API's login ("Authorization: Bearer <token>");
// POST uploads/<file name>/<first part>/<second part> takes one JPEG part and stores it.
class Api {
public:
    struct Context {
        std::shared_ptr<const Credentials> Users;
        std::shared_ptr<SampleData> Data;
        std::shared_ptr<TokenStore> Tokens; // this API's own: a token of the other server is no login here
        std::filesystem::path UploadFolder; // this server's own folder
    };

    explicit Api(Context context);
    virtual ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    [[nodiscard]] SandboxReply Handle(const SandboxRequest& request);

protected:
    using Segments = std::vector<std::string>;

    // Routes that need no token; nothing when the request is not one of them.
    virtual std::optional<SandboxReply> RouteOpen(const SandboxRequest& request, const Segments& path) = 0;
    // Routes behind the token check; nothing for an unknown route.
    virtual std::optional<SandboxResponse> RouteAuthorized(const SandboxRequest& request, const Segments& path) = 0;

    struct Session {
        std::string Token;
        std::string DisplayText;
    };
    // Checks the password on a worker thread (the hashing is slow by design) and answers with `answer` of a
    // new token when it matches. A user name with too many recent failures is refused with 429 unheard.
    [[nodiscard]] SandboxReply SignIn(std::optional<std::string> userName, std::optional<std::string> password,
                                      std::function<SandboxResponse(const Session&)> answer);

    // Reads a multipart photo form: exactly `partCount` parts, the first a JPEG with the photo media type.
    // Gives the parts, or the error response to send.
    [[nodiscard]] std::variant<std::vector<MultipartPart>, SandboxResponse> ReadPhotoForm(const SandboxRequest& request,
                                                                                        std::size_t partCount) const;
    // Stores an accepted upload and answers the JSON value true.
    SandboxResponse StoreUpload(const SandboxRequest& request, const Segments& urlTexts,
                                const std::vector<MultipartPart>& parts);

    [[nodiscard]] SampleData& Data() { return *context_.Data; }
    [[nodiscard]] const Credentials& Users() const { return *context_.Users; }

    [[nodiscard]] static SandboxResponse JsonValue(bool value);
    [[nodiscard]] static SandboxResponse LoginRefused();

private:
    [[nodiscard]] bool IsAuthorized(const SandboxRequest& request) const;
    [[nodiscard]] std::optional<SandboxResponse> LockedOut(std::string_view userName);
    [[nodiscard]] static SandboxResponse LockedResponse(std::chrono::seconds wait);

    Context context_;
    UploadStore uploads_;
    LoginThrottle throttle_;
};

} // namespace Sandbox
