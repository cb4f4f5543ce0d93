#include "sandbox/SandboxHost.h"

#include "sandbox/CargomindApi.h"
#include "sandbox/KvarApi.h"

namespace Sandbox {

struct SandboxHost::Apis {
    std::unique_ptr<KvarApi> kvar;
    std::unique_ptr<CargomindApi> cargomind;
};

std::filesystem::path SandboxOptions::DefaultDataFolder() {
    return SANDBOX_DEFAULT_DATA_DIR;
}

SandboxHost::SandboxHost(const SandboxOptions& options) : apis_(std::make_unique<Apis>()) {
    auto users = std::make_shared<const Credentials>(
        Credentials::Load(options.UsersFile.value_or(options.DataFolder / "users.json")));
    auto data = std::make_shared<SampleData>(options.DataFolder);
    if (options.GeneratedItems)
        data->GenerateItems(*options.GeneratedItems);
    apis_->kvar = std::make_unique<KvarApi>(Api::Context{
        users, data, std::make_shared<TokenStore>(options.TokenLifetime), options.UploadFolder / "kvar"});
    apis_->cargomind = std::make_unique<CargomindApi>(Api::Context{
        users, data, std::make_shared<TokenStore>(options.TokenLifetime), options.UploadFolder / "cargomind"});

    auto serverOptions = [&](std::uint16_t port) {
        ServerOptions result;
        result.Address = options.Address;
        result.Port = port;
        result.CertificateFile = options.CertificateFile;
        result.PrivateKeyFile = options.PrivateKeyFile;
        return result;
    };
    kvarServer_ = std::make_unique<HttpServer>(serverOptions(options.KvarPort),
                                               [api = apis_->kvar.get()](const SandboxRequest& request) {
                                                   return api->Handle(request);
                                               });
    cargomindServer_ = std::make_unique<HttpServer>(serverOptions(options.CargomindPort),
                                                    [api = apis_->cargomind.get()](const SandboxRequest& request) {
                                                        return api->Handle(request);
                                                    });
}

// The servers stop before the APIs they call go away.
SandboxHost::~SandboxHost() {
    kvarServer_.reset();
    cargomindServer_.reset();
}

std::string SandboxHost::KvarRoot() const {
    return kvarServer_->Origin() + "/api";
}

std::string SandboxHost::CargomindRoot() const {
    return cargomindServer_->Origin() + "/api";
}

} // namespace Sandbox
