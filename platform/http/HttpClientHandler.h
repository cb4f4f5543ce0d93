#pragma once

#include <filesystem>
#include <optional>

namespace Platform::Http {

enum class DecompressionMethods : unsigned { None = 0, GZip = 1, Deflate = 2 };

constexpr DecompressionMethods operator|(DecompressionMethods a, DecompressionMethods b) {
    return static_cast<DecompressionMethods>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr bool HasFlag(DecompressionMethods set, DecompressionMethods flag) {
    return (static_cast<unsigned>(set) & static_cast<unsigned>(flag)) != 0;
}

// How a client's requests are carried out. The default handler decompresses nothing and trusts the system's
// certificate authorities.
struct HttpClientHandler {
    // With GZip and/or Deflate, requests offer those codings (Accept-Encoding) and responses are decoded.
    DecompressionMethods AutomaticDecompression = DecompressionMethods::None;

    // When set, server certificates are checked against the authorities in this PEM file instead of the
    // system's (a test's self-signed certificate). Chain and host name are always validated.
    std::optional<std::filesystem::path> CertificateAuthorityFile;
};

} // namespace Platform::Http
