#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace Sandbox {

struct CertificateFiles {
    std::filesystem::path CertificateFile; // PEM; also the file a client trusts for it
    std::filesystem::path PrivateKeyFile;  // PEM, readable by the owner only
};

// Writes a fresh self-signed certificate (EC P-256, valid from an hour ago for a day) and its key into the
// folder. The subject alternative names are IP addresses ("127.0.0.1") or DNS names ("localhost"); a client
// validates the host name against exactly these. Throws std::runtime_error when OpenSSL fails.
CertificateFiles WriteSelfSignedCertificate(const std::filesystem::path& folder, const std::vector<std::string>& names);

} // namespace Sandbox
