#include "sandbox/HttpServer.h"

#include "sandbox/ContentCoding.h"

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/thread_pool.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include <openssl/sha.h>

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <map>
#include <memory>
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

constexpr auto IdleTimeout = std::chrono::seconds(30);
// After an error answer the rest of what the peer sends is read and discarded for at most this long, so that
// closing with unread data does not reset the connection before the peer has read the answer.
constexpr auto LingerTimeout = std::chrono::seconds(2);
constexpr auto AcceptBackOff = std::chrono::milliseconds(50);
constexpr std::size_t WorkerThreads = 2;

using PlainStream = beast::tcp_stream;
using TlsStream = beast::ssl_stream<beast::tcp_stream>;

struct Outcome {
    bool Drop = false;
    std::chrono::milliseconds Delay{0};
    std::shared_ptr<AnswerGate> Gate;
    http::response<http::string_body> Response;
};

// What the server keeps of a request between reading it and answering it.
struct Exchange {
    std::optional<Fault> fault;
    unsigned version = 11;
    bool keepAlive = true;
    std::string acceptEncoding;
};

std::string Sha256Hex(std::string_view bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string hex;
    for (unsigned char byte : digest) {
        hex += digits[byte >> 4];
        hex += digits[byte & 0xF];
    }
    return hex;
}

void DropBody(SandboxRequest& request) {
    if (request.BodyDropped)
        return;
    request.BodySha256 = Sha256Hex(request.Body);
    request.BodyDropped = true;
    std::string().swap(request.Body);
}

// The status that answers a request the parser refused, or nothing when the connection just ends.
std::optional<int> StatusForReadError(const beast::error_code& ec) {
    if (ec == http::error::header_limit)
        return 431;
    if (ec == http::error::body_limit)
        return 413;
    if (ec == http::error::bad_version)
        return 505;
    if (ec.category() == http::make_error_code(http::error::bad_target).category() && ec != http::error::end_of_stream &&
        ec != http::error::partial_message && ec != http::error::need_more && ec != http::error::need_buffer &&
        ec != http::error::buffer_overflow && ec != http::error::stale_parser && ec != http::error::short_read)
        return 400;
    return std::nullopt;
}

// Posts work to the server's I/O thread from any thread, for as long as the server runs: a gate that a test
// releases after the server has gone posts nothing.
class Poster {
public:
    explicit Poster(net::io_context& io) : io_(&io) {}
    void Post(std::function<void()> work) {
        std::lock_guard lock(mutex_);
        if (io_)
            net::post(*io_, std::move(work));
    }
    void Stop() {
        std::lock_guard lock(mutex_);
        io_ = nullptr;
    }

private:
    std::mutex mutex_;
    net::io_context* io_;
};

// Everything a session needs of its server.
struct ServerCore {
    // The I/O context is declared first so that it is destroyed last: pending handlers own sessions whose
    // sockets belong to it.
    net::io_context io;
    std::shared_ptr<Poster> poster = std::make_shared<Poster>(io);
    net::thread_pool workers{WorkerThreads};
    std::optional<ssl::context> tls;
    tcp::acceptor acceptor{io};
    net::steady_timer acceptRetry{io};
    RequestHandler handler;
    std::thread thread;

    mutable std::mutex mutex;
    mutable std::condition_variable recorded;
    std::deque<SandboxRequest> requests;
    std::size_t loggedBodyBytes = 0;
    std::map<std::pair<std::string, std::string>, Fault> faults;
    std::atomic<std::size_t> connections{0};
    std::size_t acceptFailures = 0;

    void Accept();
    // Records the request and picks the reply: the fault's, the handler's, or work for the workers.
    SandboxReply Receive(const http::request<http::string_body>& request, Exchange& exchange);
    Outcome Finish(SandboxResponse answer, const Exchange& exchange) const;
    void Record(SandboxRequest request);
    std::optional<Fault> FindFault(const std::string& method, std::string_view path) const;
};

http::response<http::string_body> ErrorResponse(int status, std::string_view message) {
    const SandboxResponse answer = SandboxResponse::Error(status, message);
    http::response<http::string_body> response;
    response.version(11);
    response.result(static_cast<unsigned>(status));
    response.set(http::field::content_type, answer.ContentType);
    response.keep_alive(false);
    response.body() = answer.Body;
    response.prepare_payload();
    return response;
}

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
        parser_->header_limit(static_cast<std::uint32_t>(MaxHeaderBytes));
        parser_->body_limit(MaxBodyBytes);
        beast::get_lowest_layer(stream_).expires_after(IdleTimeout);
        http::async_read_header(stream_, buffer_, *parser_,
                                [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                                    self->OnHeader(ec);
                                });
    }

    void OnHeader(beast::error_code ec) {
        if (ec) {
            OnReadError(ec);
            return;
        }
        const auto& header = parser_->get();
        if (header.version() != 10 && header.version() != 11) {
            Refuse(505, "only HTTP/1.0 and HTTP/1.1 are served");
            return;
        }
        if (static_cast<std::size_t>(std::distance(header.begin(), header.end())) > MaxHeaderCount) {
            Refuse(431, "more than " + std::to_string(MaxHeaderCount) + " header fields");
            return;
        }
        http::async_read(stream_, buffer_, *parser_,
                         [self = this->shared_from_this()](beast::error_code ec, std::size_t) { self->OnRead(ec); });
    }

    void OnReadError(const beast::error_code& ec) {
        if (ec == http::error::end_of_stream) {
            Close();
            return;
        }
        if (const auto status = StatusForReadError(ec))
            Refuse(*status, ec.message());
    }

    void OnRead(beast::error_code ec) {
        if (ec) {
            OnReadError(ec);
            return;
        }
        exchange_ = Exchange{};
        const auto request = parser_->release();
        SandboxReply reply = server_.Receive(request, exchange_);
        if (auto* deferred = std::get_if<DeferredResponse>(&reply)) {
            net::post(server_.workers, [self = this->shared_from_this(), work = std::move(*deferred)] {
                SandboxResponse answer;
                try {
                    answer = work();
                } catch (const std::exception& error) {
                    answer = SandboxResponse::Error(500, error.what());
                }
                net::post(self->stream_.get_executor(), [self, answer = std::move(answer)]() mutable {
                    self->Respond(std::move(answer));
                });
            });
            return;
        }
        Respond(std::get<SandboxResponse>(std::move(reply)));
    }

    void Respond(SandboxResponse answer) {
        outcome_ = server_.Finish(std::move(answer), exchange_);
        if (outcome_.Gate) {
            // The timer never runs out: the gate's release cancels it, and the wait's handler keeps the session.
            timer_.expires_at(net::steady_timer::time_point::max());
            timer_.async_wait([self = this->shared_from_this()](beast::error_code) { self->Answer(); });
            outcome_.Gate->Pass([session = this->weak_from_this(), poster = server_.poster] {
                poster->Post([session] {
                    if (auto self = session.lock())
                        self->timer_.cancel();
                });
            });
            return;
        }
        if (outcome_.Delay.count() > 0) {
            timer_.expires_after(outcome_.Delay);
            timer_.async_wait([self = this->shared_from_this()](beast::error_code) { self->Answer(); });
            return;
        }
        Answer();
    }

    void Answer() {
        // A held or delayed answer gets the whole idle time again for its writing.
        beast::get_lowest_layer(stream_).expires_after(IdleTimeout);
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

    // Answers a request the server will not serve, then closes the connection.
    void Refuse(int status, std::string_view message) {
        outcome_ = Outcome{};
        outcome_.Response = ErrorResponse(status, message);
        beast::get_lowest_layer(stream_).expires_after(IdleTimeout);
        http::async_write(stream_, outcome_.Response,
                          [self = this->shared_from_this()](beast::error_code ec, std::size_t) {
                              if (!ec)
                                  self->Linger();
                          });
    }

    void Linger() {
        if constexpr (IsTls) {
            Close();
        } else {
            beast::error_code ignored;
            stream_.socket().shutdown(tcp::socket::shutdown_send, ignored);
            stream_.expires_after(LingerTimeout);
            Discard();
        }
    }

    void Discard() {
        stream_.async_read_some(net::buffer(discard_), [self = this->shared_from_this()](beast::error_code ec,
                                                                                         std::size_t) {
            if (!ec)
                self->Discard();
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
    Exchange exchange_;
    Outcome outcome_;
    std::array<char, 16 * 1024> discard_;
};

SandboxRequest ToSandboxRequest(const http::request<http::string_body>& request) {
    SandboxRequest result;
    result.Method = std::string(request.method_string());
    result.Target = std::string(request.target());
    for (const auto& field : request)
        result.Headers.emplace_back(std::string(field.name_string()), std::string(field.value()));
    result.Body = request.body();
    result.ReceivedAt = std::chrono::steady_clock::now();
    result.BodySize = result.Body.size();
    return result;
}

bool PathMatches(const std::string& pattern, std::string_view path) {
    if (!pattern.empty() && pattern.back() == '*')
        return path.substr(0, pattern.size() - 1) == std::string_view(pattern).substr(0, pattern.size() - 1);
    return path == pattern;
}

void ServerCore::Accept() {
    acceptor.async_accept([this](beast::error_code ec, tcp::socket socket) {
        if (ec == net::error::operation_aborted || !acceptor.is_open())
            return; // the server is stopping
        if (ec) {
            // Out of file descriptors or a connection reset before it was taken: keep the port served, after a
            // pause that lets descriptors come free instead of spinning on the same error.
            {
                std::lock_guard lock(mutex);
                ++acceptFailures;
            }
            recorded.notify_all();
            acceptRetry.expires_after(AcceptBackOff);
            acceptRetry.async_wait([this](beast::error_code waitError) {
                if (!waitError)
                    Accept();
            });
            return;
        }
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

void ServerCore::Record(SandboxRequest request) {
    if (request.Body.size() > MaxLoggedBodyBytes)
        DropBody(request);
    {
        std::lock_guard lock(mutex);
        loggedBodyBytes += request.Body.size();
        requests.push_back(std::move(request));
        while (requests.size() > MaxLoggedRequests) {
            loggedBodyBytes -= requests.front().Body.size();
            requests.pop_front();
        }
        for (auto it = requests.begin(); loggedBodyBytes > MaxLoggedBytes && it != requests.end(); ++it) {
            loggedBodyBytes -= it->Body.size();
            DropBody(*it);
        }
    }
    recorded.notify_all();
}

SandboxReply ServerCore::Receive(const http::request<http::string_body>& request, Exchange& exchange) {
    exchange.version = request.version();
    exchange.keepAlive = request.keep_alive();
    exchange.acceptEncoding = std::string(request[http::field::accept_encoding]);
    SandboxRequest received = ToSandboxRequest(request);
    exchange.fault = FindFault(received.Method, received.Path());
    const Fault* fault = exchange.fault ? &*exchange.fault : nullptr;

    SandboxReply reply;
    if (fault && fault->DropConnection) {
        reply = SandboxResponse{};
    } else if (fault && fault->Status) {
        reply = SandboxResponse::Error(*fault->Status, "fault switch");
    } else {
        try {
            reply = handler(received);
        } catch (const std::exception& error) {
            reply = SandboxResponse::Error(500, error.what());
        }
    }
    Record(std::move(received));
    return reply;
}

Outcome ServerCore::Finish(SandboxResponse answer, const Exchange& exchange) const {
    Outcome outcome;
    const Fault* fault = exchange.fault ? &*exchange.fault : nullptr;
    if (fault) {
        outcome.Delay = fault->Delay;
        outcome.Gate = fault->Gate;
        outcome.Drop = fault->DropConnection;
        if (outcome.Drop)
            return outcome;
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
    response.version(exchange.version);
    response.result(static_cast<unsigned>(answer.Status));
    response.keep_alive(exchange.keepAlive);
    if (!answer.ContentType.empty())
        response.set(http::field::content_type, answer.ContentType);
    for (const auto& [name, value] : answer.Headers)
        response.set(name, value);
    const auto coding = ChooseContentCoding(exchange.acceptEncoding);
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
    // Every thread has started before the server is handed out, so none of their start-up falls into a later
    // moment when the process is short of something (a test that uses up every file descriptor, where a
    // sanitizer's first check in a starting thread needs a descriptor of its own).
    // Each job holds the latch: a waiter may still be waking from it after the constructor has gone on.
    const auto started = std::make_shared<std::latch>(WorkerThreads + 1);
    for (std::size_t i = 0; i < WorkerThreads; ++i)
        net::post(impl_->workers, [started] { started->arrive_and_wait(); });
    net::post(impl_->io, [started] { started->count_down(); });
    started->wait();
}

HttpServer::~HttpServer() {
    impl_->poster->Stop();
    impl_->io.stop();
    impl_->thread.join();
    // Work still queued is dropped; finished work posts to the stopped context, which discards it.
    impl_->workers.stop();
    impl_->workers.join();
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
    return {impl_->requests.begin(), impl_->requests.end()};
}

void HttpServer::ClearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->requests.clear();
    impl_->loggedBodyBytes = 0;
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

bool HttpServer::WaitForAcceptFailures(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    return impl_->recorded.wait_for(lock, timeout, [&] { return impl_->acceptFailures >= count; });
}

} // namespace Sandbox
