#pragma once

// The sandbox servers a benchmark talks to: free loopback ports, one user of the benchmark's own (a cheap
// password hash, since logins are not what is measured) and uploads kept under the given folder.

#include "sandbox/Credentials.h"
#include "sandbox/SandboxHost.h"

#include <filesystem>
#include <fstream>
#include <string_view>

namespace Bench {

inline Sandbox::SandboxOptions SandboxFor(const std::filesystem::path& folder, std::string_view user,
                                          std::string_view password) {
    Sandbox::SandboxOptions options;
    options.KvarPort = 0;
    options.CargomindPort = 0;
    options.UsersFile = folder / "users.json";
    std::ofstream(*options.UsersFile) << R"({"Users": [)"
                                      << Sandbox::Credentials::MakeEntry(user, "Bench", password, 1000) << "]}";
    options.UploadFolder = folder / "uploads";
    return options;
}

} // namespace Bench
