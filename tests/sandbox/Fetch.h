#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace SandboxTest {

struct FetchRequest {
    std::string Method = "GET";
    std::string Url;
    std::vector<std::string> Headers; // "Name: value"
    std::optional<std::string> Body;
    bool AcceptGzip = false;           // sends Accept-Encoding: gzip and leaves the body coded
    std::optional<std::string> CaFile; // trust this certificate for HTTPS
};

struct FetchResponse {
    long Status = 0;
    std::vector<std::pair<std::string, std::string>> Headers;
    std::string Body;
    std::string Error; // the transfer's error text; empty on success

    std::optional<std::string> Header(const std::string& name) const;
};

// One blocking request over a fresh connection, independent of the client library under test.
FetchResponse Fetch(const FetchRequest& request);

// Inflates a gzip body.
std::string Gunzip(const std::string& data);

// A small valid JPEG (a grey square).
std::string SmallJpeg();

} // namespace SandboxTest
