/*
 * Plays the HTTP client for the tests at two levels: Fetch runs a whole request through libcurl,
 * while RawExchange writes bytes to a socket unchecked, so even malformed requests can be sent.
 * During a Fetch, libcurl hands header lines and pieces of the body to two callbacks, which fill
 * the response owned by that call. A failed transfer is reported in the result, as error text or
 * as an empty string, whereas the gzip and JPEG helpers throw.
 */
#include "tests/sandbox/Fetch.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>

#include <curl/curl.h>
#include <turbojpeg.h>
#include <zlib.h>

#include <memory>
#include <stdexcept>
#include <strings.h>

namespace SandboxTest {

// An empty result can mean no socket, a refused connection or a server that sent nothing;
// RawStatus turns them all into 0.
std::string RawExchange(unsigned short port, const std::string& bytes) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return {};
    // The limit applies to a single blocking call and starts anew with the next one, so a server
    // that keeps sending slowly can hold the exchange longer than 10 seconds.
    timeval timeout{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string received;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            // A send may take just part of the bytes, hence the loop and the offset. MSG_NOSIGNAL
            // turns a write to a closed connection into an error return; otherwise SIGPIPE could
            // end the test process. After an error the answer is still read, as the server may
            // have replied early.
            const ssize_t count = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (count <= 0)
                break;
            sent += static_cast<std::size_t>(count);
        }
        char buffer[4096];
        ssize_t count = 0;
        // Ends when the server closes (0) or on an error or timeout (-1). If the server keeps the
        // connection open after its answer, this waits out the timeout.
        while ((count = ::recv(fd, buffer, sizeof buffer, 0)) > 0)
            received.append(buffer, static_cast<std::size_t>(count));
    }
    ::close(fd);
    return received;
}

int RawStatus(const std::string& response) {
    int status = 0;
    // The starred numbers are matched but not counted, so success is 1: "HTTP/1.1 404 Not Found"
    // gives 404. An empty response makes sscanf return EOF, hence 0.
    if (std::sscanf(response.c_str(), "HTTP/%*d.%*d %d", &status) != 1)
        return 0;
    return status;
}

namespace {

// Called as often as pieces arrive, and the data has no terminating null. Returning anything but
// the byte count given makes libcurl abort the transfer.
size_t AppendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

size_t AppendHeader(char* data, size_t size, size_t count, void* user) {
    std::string line(data, size * count);
    auto* headers = static_cast<std::vector<std::pair<std::string, std::string>>*>(user);
    // A status line opens a new header block, for example after a 100 Continue, so the headers of
    // the earlier block are dropped and the final response's remain.
    if (line.rfind("HTTP/", 0) == 0)
        headers->clear();
    // The first colon splits the line, so "Host: a:80" keeps "a:80" as its value. Status and blank
    // lines, having no colon, add nothing.
    const auto colon = line.find(':');
    if (colon != std::string::npos) {
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(" \t"));
        // For a blank value nothing is found, and npos + 1 wraps to 0, so the whole string is
        // erased and the header is kept with an empty value.
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        headers->emplace_back(line.substr(0, colon), value);
    }
    return size * count;
}

} // namespace

// With a repeated header the first one received wins; read Headers directly to see the others.
std::optional<std::string> FetchResponse::Header(const std::string& name) const {
    for (const auto& [headerName, value] : Headers) {
        if (strcasecmp(headerName.c_str(), name.c_str()) == 0)
            return value;
    }
    return std::nullopt;
}

FetchResponse Fetch(const FetchRequest& request) {
    FetchResponse response;
    std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
    curl_slist* headers = nullptr;
    for (const auto& header : request.Headers)
        headers = curl_slist_append(headers, header.c_str());
    if (request.AcceptGzip) {
        headers = curl_slist_append(headers, "Accept-Encoding: gzip");
        curl_easy_setopt(curl.get(), CURLOPT_HTTP_CONTENT_DECODING, 0L);
    }
    curl_easy_setopt(curl.get(), CURLOPT_URL, request.Url.c_str());
    // Replaces just the method word. HEAD given here would still leave libcurl waiting for a body.
    curl_easy_setopt(curl.get(), CURLOPT_CUSTOMREQUEST, request.Method.c_str());
    curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
    // Bypasses any proxy set in the environment, so requests go straight to the server.
    curl_easy_setopt(curl.get(), CURLOPT_NOPROXY, "*");
    curl_easy_setopt(curl.get(), CURLOPT_TIMEOUT, 20L);
    if (request.Body) {
        // libcurl keeps this pointer without copying, which holds because the request outlives the
        // transfer. The explicit size lets the body contain null bytes.
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, request.Body->data());
        curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.Body->size()));
    }
    if (request.CaFile)
        curl_easy_setopt(curl.get(), CURLOPT_CAINFO, request.CaFile->c_str());
    curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, AppendBody);
    curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &response.Body);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, AppendHeader);
    curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &response.Headers);
    const CURLcode result = curl_easy_perform(curl.get());
    // libcurl does not copy the list either, so it may be freed only after the transfer.
    curl_slist_free_all(headers);
    // An HTTP status such as 404 is no error here; Error is set when the transfer itself fails,
    // and Body may then hold a partial answer.
    if (result != CURLE_OK)
        response.Error = curl_easy_strerror(result);
    curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &response.Status);
    return response;
}

std::string Gunzip(const std::string& data) {
    z_stream stream{};
    // 15 is the largest window, and adding 16 accepts the gzip wrapper alone, so zlib-wrapped data
    // fails.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        throw std::runtime_error("inflateInit2");
    std::string out(64 * 1024, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    // A single call must finish the stream: cut-off input, or output beyond 65536 bytes, does not
    // reach Z_STREAM_END and ends in the exception below.
    const int result = inflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("not a whole gzip stream");
    return out;
}

std::string SmallJpeg() {
    constexpr int Side = 16;
    std::vector<unsigned char> pixels(Side * Side * 3, 128);
    tjhandle encoder = tjInitCompress();
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    // The null pointer lets the library allocate the output, so it must be released with tjFree,
    // after the copy. Pitch 0 means rows without padding, matching the 16 * 16 * 3 = 768 bytes of
    // pixels.
    if (tjCompress2(encoder, pixels.data(), Side, 0, Side, TJPF_RGB, &jpeg, &size, TJSAMP_420, 80, 0) != 0)
        throw std::runtime_error("tjCompress2");
    std::string bytes(reinterpret_cast<char*>(jpeg), size);
    tjFree(jpeg);
    tjDestroy(encoder);
    return bytes;
}

} // namespace SandboxTest
