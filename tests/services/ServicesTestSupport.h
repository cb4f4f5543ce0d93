#pragma once

#include "sandbox/Multipart.h"
#include "sandbox/SandboxHost.h"
#include "services/HttpClientProvider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ServicesTest {

// The sandbox servers of this test process, started at the first call on free loopback ports; both base-address
// roots point at them from then on (call it before the first client fetch of the process).
Sandbox::SandboxHost& TestSandbox();
// Where TestSandbox keeps the uploads it accepted: <folder>/kvar and <folder>/cargomind.
std::filesystem::path TestSandboxUploadFolder();

// Points both roots at loopback ports where nobody listens (instead of TestSandbox).
void PointAtClosedPorts();

// What the login screens and logout do to the application's property dictionary.
void StoreLoginToken(const std::string& token);
void ClearProperties();
void RegisterProvider(std::shared_ptr<HttpClientProvider> provider);

// A real token from the KVAR or the Cargomind sandbox login (either serves both servers); the login request
// is taken out of that server's recording.
std::string KvarToken();
std::string CargomindToken();

// The one request the server recorded since its requests were last cleared.
Sandbox::SandboxRequest OnlyRequest(const Sandbox::HttpServer& server);

// The parts of a recorded multipart request.
std::vector<Sandbox::MultipartPart> PartsOf(const Sandbox::SandboxRequest& request);

// A small valid JPEG as bytes.
std::vector<std::uint8_t> JpegBytes();

// Clears recordings, faults and the stored token before each test.
class ServicesFixture : public testing::Test {
protected:
    void SetUp() override;
    Sandbox::HttpServer& Kvar() { return TestSandbox().Kvar(); }
    Sandbox::HttpServer& Cargomind() { return TestSandbox().Cargomind(); }
};

} // namespace ServicesTest
