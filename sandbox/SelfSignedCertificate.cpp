#include "sandbox/SelfSignedCertificate.h"

#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace Sandbox {
namespace {

template <class T, void (*Free)(T*)>
using Owned = std::unique_ptr<T, decltype([](T* p) { Free(p); })>;

void Check(bool ok, const char* what) {
    if (!ok)
        throw std::runtime_error(std::string("self-signed certificate: ") + what + " failed");
}

bool IsIpAddress(const std::string& name) {
    unsigned char buffer[16];
    return inet_pton(AF_INET, name.c_str(), buffer) == 1 || inet_pton(AF_INET6, name.c_str(), buffer) == 1;
}

void AddExtension(X509* certificate, int nid, const std::string& value) {
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    Owned<X509_EXTENSION, X509_EXTENSION_free> extension(
        X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str()));
    Check(extension != nullptr, "building an extension");
    Check(X509_add_ext(certificate, extension.get(), -1) == 1, "adding an extension");
}

void WritePem(const std::filesystem::path& path, const auto& write) {
    std::unique_ptr<FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "w"), &std::fclose);
    Check(file != nullptr, "opening an output file");
    Check(write(file.get()) == 1, "writing PEM");
}

} // namespace

CertificateFiles WriteSelfSignedCertificate(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    Check(!names.empty(), "naming a host");
    Owned<EVP_PKEY, EVP_PKEY_free> key(EVP_EC_gen("P-256"));
    Check(key != nullptr, "generating a key");

    Owned<X509, X509_free> certificate(X509_new());
    Check(certificate != nullptr, "allocating a certificate");
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), static_cast<long>(std::time(nullptr)));
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 24 * 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* subject = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(subject, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(names[0].c_str()),
                               -1, -1, 0);
    X509_set_issuer_name(certificate.get(), subject);

    std::string alternativeNames;
    for (const auto& name : names) {
        if (!alternativeNames.empty())
            alternativeNames += ",";
        alternativeNames += (IsIpAddress(name) ? "IP:" : "DNS:") + name;
    }
    AddExtension(certificate.get(), NID_basic_constraints, "critical,CA:TRUE");
    AddExtension(certificate.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    AddExtension(certificate.get(), NID_subject_key_identifier, "hash");
    AddExtension(certificate.get(), NID_subject_alt_name, alternativeNames);
    Check(X509_sign(certificate.get(), key.get(), EVP_sha256()) > 0, "signing");

    std::filesystem::create_directories(folder);
    CertificateFiles files{folder / "certificate.pem", folder / "key.pem"};
    WritePem(files.CertificateFile, [&](FILE* f) { return PEM_write_X509(f, certificate.get()); });
    WritePem(files.PrivateKeyFile,
             [&](FILE* f) { return PEM_write_PrivateKey(f, key.get(), nullptr, nullptr, 0, nullptr, nullptr); });
    std::filesystem::permissions(files.PrivateKeyFile, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    return files;
}

} // namespace Sandbox
