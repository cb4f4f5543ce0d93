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

// Sends these bytes as they are over a fresh loopback connection to the port and gives back everything the
// server sends until it closes the connection (or 10 seconds pass).
std::string RawExchange(unsigned short port, const std::string& bytes);

// The status code of a raw HTTP response text, or 0.
int RawStatus(const std::string& response);

// Inflates a gzip body.
std::string Gunzip(const std::string& data);

// A small valid JPEG (a grey square).
std::string SmallJpeg();

} // namespace SandboxTest
