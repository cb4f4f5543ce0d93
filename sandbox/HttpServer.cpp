#include "sandbox/HttpServer.h"

#include "sandbox/ContentCoding.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <type_traits>

namespace Sandbox {
namespace {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
namespace ssl = net::ssl;
using tcp = net::ip::tcp;

constexpr std::uint64_t MaxBodyBytes = 64ull * 1024 * 1024;
constexpr auto IdleTimeout = std::chrono::seconds(30);

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

struct Outcome {
    bool Drop = false;
    std::chrono::milliseconds Delay{0};
    http::response<http::string_body> Response;
};

// Everything a session needs of its server.
struct ServerCore {
    // The I/O context is declared first so that it is destroyed last: pending handlers own sessions whose
    // sockets belong to it.
    net::io_context io;
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor{io};
    RequestHandler handler;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::vector<SandboxRequest> requests;
    std::map<std::pair<std::string, std::string>, Fault> faults;
    std::atomic<std::size_t> connections{0};

    void Accept();
    Outcome Process(http::request<http::string_body>&& request);
    std::optional<Fault> FindFault(const std::string& method, std::string_view path) const;
};

template <class Stream>
class Session : public std::enable_shared_from_this<Session<Stream>> {
public:
    static constexpr bool IsTls = std::is_same_v<Stream, TlsStream>;

    Session(tcp::socket&& socket, ServerCore& server)
        requires(!IsTls)
        : stream_(std::move(socket)), timer_(stream_.get_executor()), server_(server) {}

    Session(tcp::socket&& socket, ssl::context& context, ServerCore& server)
        requires IsTls
        : stream_(std::move(socket), context), timer_(stream_.get_executor()), server_(server) {}

    void Start() {
        if constexpr (IsTls) {
            beast::get_lowest_layer(stream_).expires_after(IdleTimeout);
            stream_.async_handshake(ssl::stream_base::server,
                                    [self = this->shared_from_this()](beast::error_code ec) {
                                        if (!ec)
                                            self->Read();
                                    });
        } else {
            Read();
        }
    }

private:
    void Read() {
        parser_.emplace();
        parser_->body_limit(MaxBodyBytes);
        beast::get_lowest_layer(stream_).expires_after(IdleTimeout);
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnRead(beast::error_code ec) {
        if (ec == http::error::end_of_stream) {
            Close();
            return;
        }
        if (ec)
            return;
        outcome_ = server_.Process(parser_->release());
        if (outcome_.Delay.count() > 0) {
            timer_.expires_after(outcome_.Delay);
            timer_.async_wait([self = this->shared_from_this()](beast::error_code) { self->Answer(); });
            return;
        }
        Answer();
    }

    void Answer() {
        if (outcome_.Drop) {
            beast::error_code ignored;
            beast::get_lowest_layer(stream_).socket().close(ignored);
            return;
        }
        http::async_write(stream_, outcome_.Response,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (ec)
                                  return;
                              if (self->outcome_.Response.need_eof()) {
                                  self->Close();
                                  return;
                              }
                              self->Read();
                          });
    }

    void Close() {
        if constexpr (IsTls) {
            stream_.async_shutdown([self = this->shared_from_this()](beast::error_code) {});
        } else {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
        }
    }

    Stream stream_;
    net::steady_timer timer_;
    ServerCore& server_;
    beast::flat_buffer buffer_;
    std::optional<http::request_parser<http::string_body>> parser_;
    Outcome outcome_;
};

SandboxRequest ToSandboxRequest(const http::request<http::string_body>& request) {
    SandboxRequest result;
    result.Method = std::string(request.method_string());
    result.Target = std::string(request.target());
    for (const auto& field : request)
        result.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    result.Body = request.body();
    result.ReceivedAt = std::chrono::steady_clock::now();
    return result;
}

bool PathMatches(const std::string& pattern, std::string_view path) {
    if (!pattern.empty() && pattern.back() == '*')
        return path.substr(0, pattern.size() - 1) == std::string_view(pattern).substr(0, pattern.size() - 1);
    return path == pattern;
}

void ServerCore::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec)
            return; // the acceptor was closed
        ++connections;
        if (tls)
            std::make_shared<Session<TlsStream>>(std::move(socket), *tls, *this)->Start();
        else
            std::make_shared<Session<PlainStream>>(std::move(socket), *this)->Start();
        Accept();
    });
}

std::optional<Fault> ServerCore::FindFault(const std::string& method, std::string_view path) const {
    std::lock_guard lock(mutex);
    for (const auto& [route, fault] : faults) {
        if (route.first == method && PathMatches(route.second, path))
            return fault;
    }
    return std::nullopt;
}

Outcome ServerCore::Process(http::request<http::string_body>&& request) {
    SandboxRequest recorded = ToSandboxRequest(request);
    {
        std::lock_guard lock(mutex);
        requests.push_back(recorded);
    }
    this->recorded.notify_all();

    Outcome outcome;
    const std::optional<Fault> fault = FindFault(recorded.Method, recorded.Path());
    if (fault) {
        outcome.Delay = fault->Delay;
        outcome.Drop = fault->DropConnection;
        if (outcome.Drop)
            return outcome;
    }

    SandboxResponse answer;
    if (fault && fault->Status) {
        answer = SandboxResponse::Error(*fault->Status, "fault switch");
    } else {
        try {
            answer = handler(recorded);
        } catch (const std::exception& error) {
            answer = SandboxResponse::Error(500, error.what());
        }
    }
    if (fault && fault->JsonBody) {
        answer.ContentType = "application/json; charset=utf-8";
        answer.Body = *fault->JsonBody;
    }
    if (fault && fault->Body == Fault::BodyKind::Malformed) {
        answer.ContentType = "application/json; charset=utf-8";
        answer.Body = R"({"broken": [1, 2,)";
    } else if (fault && fault->Body == Fault::BodyKind::NonJson) {
        answer.ContentType = "text/html; charset=utf-8";
        answer.Body = "<html><body>maintenance</body></html>";
    }

    auto& response = outcome.Response;
    response.version(request.version());
    response.result(static_cast<unsigned>(answer.Status));
    response.keep_alive(request.keep_alive());
    if (!answer.ContentType.empty())
        response.set(http::field::content_type, answer.ContentType);
    for (const auto& [name, value] : answer.Headers)
        response.set(name, value);
    const auto coding = ChooseContentCoding(std::string(request[http::field::accept_encoding]));
    if (coding != ContentCoding::Identity && !answer.Body.empty()) {
        answer.Body = Encode(coding, answer.Body);
        response.set(http::field::content_encoding, coding == ContentCoding::Gzip ? "gzip" : "deflate");
    }
    response.body() = std::move(answer.Body);
    response.prepare_payload();
    return outcome;
}

} // namespace

struct HttpServer::Impl : ServerCore {};

HttpServer::HttpServer(ServerOptions options, RequestHandler handler) : impl_(std::make_unique<Impl>()) {
    impl_->handler = std::move(handler);
    if (options.CertificateFile || options.PrivateKeyFile) {
        if (!options.CertificateFile || !options.PrivateKeyFile)
            throw std::runtime_error("HTTPS needs both a certificate file and a private-key file");
        impl_->tls.emplace(ssl::context::tls_server);
        impl_->tls->set_options(ssl::context::default_workarounds | ssl::context::no_sslv2 |
                                ssl::context::no_sslv3 | ssl::context::no_tlsv1 | ssl::context::no_tlsv1_1);
        beast::error_code ec;
        impl_->tls->use_certificate_chain_file(options.CertificateFile->string(), ec);
        if (!ec)
            impl_->tls->use_private_key_file(options.PrivateKeyFile->string(), ssl::context::pem, ec);
        if (ec)
            throw std::runtime_error("cannot load the TLS certificate or key: " + ec.message());
    }

    beast::error_code ec;
    const tcp::endpoint endpoint(net::ip::make_address(options.Address, ec), options.Port);
    if (ec)
        throw std::runtime_error("bad listen address '" + options.Address + "': " + ec.message());
    impl_->acceptor.open(endpoint.protocol(), ec);
    if (!ec)
        impl_->acceptor.set_option(net::socket_base::reuse_address(true), ec);
    if (!ec)
        impl_->acceptor.bind(endpoint, ec);
    if (!ec)
        impl_->acceptor.listen(net::socket_base::max_listen_connections, ec);
    if (ec)
        throw std::runtime_error("cannot listen on " + options.Address + ":" + std::to_string(options.Port) + ": " +
                                 ec.message());
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_.get()] { impl->io.run(); });
}

HttpServer::~HttpServer() {
    impl_->io.stop();
    impl_->thread.join();
}

std::uint16_t HttpServer::Port() const {
    return impl_->acceptor.local_endpoint().port();
}

bool HttpServer::IsTls() const {
    return impl_->tls.has_value();
}

std::string HttpServer::Origin() const {
    const auto endpoint = impl_->acceptor.local_endpoint();
    std::string host = endpoint.address().to_string();
    if (endpoint.address().is_v6())
        host = "[" + host + "]";
    return (IsTls() ? "https://" : "http://") + host + ":" + std::to_string(endpoint.port());
}

std::vector<SandboxRequest> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

void HttpServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
}

bool HttpServer::WaitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->recorded.wait_for(lock, timeout, [&] { return impl_->requests.size() >= count; });
}

void HttpServer::SetFault(std::string method, std::string path, Fault fault) {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.insert_or_assign({std::move(method), std::move(path)}, fault);
}

void HttpServer::ClearFaults() {
    std::lock_guard lock(impl_->mutex);
    impl_->faults.clear();
}

std::size_t HttpServer::ConnectionCount() const {
    return impl_->connections.load();
}

} // namespace Sandbox
