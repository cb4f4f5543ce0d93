#pragma once

#include "sandbox/Credentials.h"
#include "sandbox/Multipart.h"
#include "sandbox/SampleData.h"
#include "sandbox/SandboxTypes.h"
#include "sandbox/UploadStore.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace Sandbox {

// What both server APIs share: every route lives under /api/; the reachability check and the logins are
// open, every other route needs a token issued by a login ("Authorization: Bearer <token>");
// POST uploads/<file name>/<first part>/<second part> takes one JPEG part and stores it.
class Api {
public:
    struct Context {
        std::shared_ptr<const Credentials> Users;
        std::shared_ptr<SampleData> Data;
        std::shared_ptr<TokenStore> Tokens; // the app keeps one token for both servers, so they share the store
        std::filesystem::path UploadFolder; // this server's own folder
    };

    explicit Api(Context context);
    virtual ~Api();
    Api(const Api&) = delete;
    Api& operator=(const Api&) = delete;

    [[nodiscard]] SandboxResponse Handle(const SandboxRequest& request);

protected:
    using Segments = std::vector<std::string>;

    // Routes that need no token; nothing when the request is not one of them.
    virtual std::optional<SandboxResponse> RouteOpen(const SandboxRequest& request, const Segments& path) = 0;
    // Routes behind the token check; nothing for an unknown route.
    virtual std::optional<SandboxResponse> RouteAuthorized(const SandboxRequest& request, const Segments& path) = 0;

    struct Session {
        std::string Token;
        std::string DisplayText;
    };
    // A new token for the user when the password matches.
    [[nodiscard]] std::optional<Session> SignIn(const std::optional<std::string>& userName,
                                                const std::optional<std::string>& password);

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

    Context context_;
    UploadStore uploads_;
};

} // namespace Sandbox
