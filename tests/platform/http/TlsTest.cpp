// HTTPS against a loopback server with a certificate made for the test.

#include "platform/http/HttpClient.h"
#include "sandbox/HttpServer.h"
#include "sandbox/SelfSignedCertificate.h"
#include "tests/sandbox/SandboxFixture.h"

#include <gtest/gtest.h>

using namespace Platform::Http;

namespace {

TEST(TlsTest, TheCertificateMustBeTrusted) {
    const auto files = Sandbox::WriteSelfSignedCertificate(SandboxTest::FreshFolder("tls-trust"), {"127.0.0.1"});
    Sandbox::ServerOptions options;
    options.CertificateFile = files.CertificateFile;
    options.PrivateKeyFile = files.PrivateKeyFile;
    Sandbox::HttpServer server(options, [](const Sandbox::SandboxRequest&) { return Sandbox::SandboxResponse::Json("true"); });

    // This client keeps the default authorities, which do not include a certificate made a moment
    // ago. The failure surfaces when Result() is called.
    HttpClient untrusting;
    EXPECT_THROW(untrusting.GetAsync(server.Origin() + "/").Result(), HttpRequestException);

    auto handler = std::make_shared<HttpClientHandler>();
    // A self-signed certificate is its own issuer, so the server's certificate file doubles as the
    // authority file.
    handler->CertificateAuthorityFile = files.CertificateFile;
    HttpClient trusting(handler);
    EXPECT_EQ(trusting.GetAsync(server.Origin() + "/").Result()->StatusCode(), 200);
    EXPECT_EQ(server.Requests().size(), 1u); // the refused handshake never reached a request
}

TEST(TlsTest, TheHostNameMustMatch) {
    // Trusted, but issued for another name than the address the client connects to.
    const auto files = Sandbox::WriteSelfSignedCertificate(SandboxTest::FreshFolder("tls-name"), {"other.test"});
    Sandbox::ServerOptions options;
    options.CertificateFile = files.CertificateFile;
    options.PrivateKeyFile = files.PrivateKeyFile;
    Sandbox::HttpServer server(options, [](const Sandbox::SandboxRequest&) { return Sandbox::SandboxResponse::Json("true"); });

    auto handler = std::make_shared<HttpClientHandler>();
    // Trust has to succeed here; otherwise the request would fail for the wrong reason and the
    // name check would go untested.
    handler->CertificateAuthorityFile = files.CertificateFile;
    HttpClient client(handler);
    try {
        client.GetAsync(server.Origin() + "/").Result();
        ADD_FAILURE() << "a certificate for other.test was accepted for 127.0.0.1";
    } catch (const HttpRequestException& error) {
        // Looking for "SSL" in the message tells a handshake failure from, say, a refused
        // connection, which would raise the same exception type.
        EXPECT_NE(std::string(error.what()).find("SSL"), std::string::npos) << error.what();
    }
    EXPECT_TRUE(server.Requests().empty());
}

} // namespace
