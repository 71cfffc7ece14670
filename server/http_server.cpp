/*
 * Accepts connections with Boost.Asio and Beast, reads HTTP requests, passes them to a Service,
 * then writes and logs the answers. State holds the listener, the signals and the table of open
 * sessions; a Session goes round ReadHeader, OnHeader, ReadBody, OnBody, Write and OnWrite until
 * it closes. Pending operations hold shared pointers that keep their session or State alive. A
 * session's handlers run on its own strand, so its fields need no lock, while the table has a
 * mutex. The constructor binds the port; Run then serves until a stop signal.
 */
#include "server/http_server.h"

#include <algorithm>
#include <boost/asio/dispatch.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/signal_set.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/core/tcp_stream.hpp>
#include <boost/beast/http/read.hpp>
#include <boost/beast/http/write.hpp>
#include <csignal>
#include <mutex>
#include <ostream>
#include <thread>
#include <unordered_map>
#include <vector>

#include "cli/command_line.h"
#include "server/access_log.h"

namespace torve::server {

namespace net = boost::asio;
namespace beast = boost::beast;
using tcp = net::ip::tcp;

namespace {

// Static text, because the asynchronous write in OnHeader refers to these bytes without copying
// them.
constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";

}  // namespace

// Accept, WaitForSignal and Stop call shared_from_this, so a State must be owned by a shared_ptr
// before they run.
class HttpServer::State : public std::enable_shared_from_this<HttpServer::State> {
 public:
  State(Service& service, const ServerConfig& config, std::ostream& log)
      : service_(service),
        config_(config),
        ioc_(config.threads),
        acceptor_(net::make_strand(ioc_)),
        signals_(ioc_, SIGINT, SIGTERM, SIGHUP),
        log_(log) {}

  class Session;

  void Listen();
  void Accept();
  void WaitForSignal();
  void Stop();

  void Enter(Session* session, const std::shared_ptr<Session>& shared) {
    const std::lock_guard lock(sessionsMutex_);
    sessions_[session] = shared;
  }
  void Leave(Session* session) {
    const std::lock_guard lock(sessionsMutex_);
    sessions_.erase(session);
  }
  std::size_t SessionCount() {
    const std::lock_guard lock(sessionsMutex_);
    return sessions_.size();
  }
  bool Stopping() const { return stopping_.load(); }

  // With more than one thread, sessions on different strands call this at the same time, and a
  // SIGHUP reload can run beside them.
  Service& service_;
  const ServerConfig config_;
  net::io_context ioc_;
  tcp::acceptor acceptor_;
  net::signal_set signals_;
  AccessLog log_;
  std::atomic<bool> stopping_{false};
  std::mutex sessionsMutex_;
  // Weak pointers, so the table does not keep a finished session alive. An entry can be expired
  // for a moment, until the session's destructor has called Leave.
  std::unordered_map<Session*, std::weak_ptr<Session>> sessions_;
};

// One connection: requests read one at a time, each answered before the next is read.
class HttpServer::State::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket&& socket, std::shared_ptr<State> server)
      : stream_(std::move(socket)), server_(std::move(server)) {
    // The peer may be gone already; then the call fails and peer_ stays "-".
    beast::error_code ec;
    const tcp::endpoint peer = stream_.socket().remote_endpoint(ec);
    if (!ec) peer_ = peer.address().to_string();
  }
  ~Session() { server_->Leave(this); }

  // Separate from the constructor because shared_from_this needs an existing owner. The session
  // enters the table before this returns, so the next accept counts it. The dispatch moves the
  // work from the acceptor's strand to the session's own.
  void Start(bool overCap) {
    server_->Enter(this, shared_from_this());
    net::dispatch(stream_.get_executor(), [self = shared_from_this(), overCap] {
      if (overCap) {
        self->Refuse(http::status::service_unavailable, "the server has too many connections", 11);
      } else {
        self->ReadHeader();
      }
    });
  }

  // Ends a connection that waits for its next request; one in the middle of
  // a request finishes it.
  void StopIfIdle() {
    net::dispatch(stream_.get_executor(), [self = shared_from_this()] {
      if (!self->busy_) self->Close();
    });
  }

 private:
  // Starts each round. Checking Stopping here ends a kept-alive connection after its current
  // answer, and also one accepted just before the stop.
  void ReadHeader() {
    if (server_->Stopping()) return Close();
    busy_ = false;
    // A Beast parser serves one message only, so each request gets a new one. buffer_ stays, as it
    // may already hold the start of the next request.
    parser_.emplace();
    parser_->header_limit(
        static_cast<std::uint32_t>(server_->service_.config().limits.headerBytes));
    // The body's own limit is set once the target is known.
    const ServiceLimits& limits = server_->service_.config().limits;
    // Beast checks Content-Length against the limit in force while it parses the header, so the
    // larger of the two must stand until OnHeader sets the target's own.
    parser_->body_limit(std::max(limits.bodyBytes, limits.batchBodyBytes));
    started_ = std::chrono::steady_clock::now();
    // This one deadline covers header and body together; it is not renewed until Write sets its
    // own.
    stream_.expires_after(server_->config_.readTimeout);
    http::async_read_header(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnHeader(ec); });
  }

  void OnHeader(beast::error_code ec) {
    if (ec) return OnReadError(ec);
    busy_ = true;
    const Request& request = parser_->get();
    const std::size_t limit = server_->service_.BodyLimit(request.target());
    // Refused before the 100 Continue below, so a client that waits for it never sends the
    // oversized body.
    if (parser_->content_length() && *parser_->content_length() > limit) {
      return Refuse(http::status::payload_too_large,
                    "the body is larger than " + std::to_string(limit) + " bytes",
                    request.version());
    }
    // A chunked body has no Content-Length to check above; this limit stops it during the read,
    // and OnReadError answers.
    parser_->body_limit(limit);
    if (beast::iequals(request[http::field::expect], "100-continue")) {
      net::async_write(stream_, net::buffer(kContinue.data(), kContinue.size()),
                       [self = shared_from_this()](beast::error_code error, std::size_t) {
                         if (error) return self->Close();
                         self->ReadBody();
                       });
      return;
    }
    ReadBody();
  }

  void ReadBody() {
    http::async_read(
        stream_, buffer_, *parser_,
        [self = shared_from_this()](beast::error_code ec, std::size_t) { self->OnBody(ec); });
  }

  // Sorts a failed header or body read into three outcomes: an answer for limits and malformed
  // input, a logged close for a request that came too slowly, and a silent close for a connection
  // that just ended.
  void OnReadError(beast::error_code ec) {
    if (ec == http::error::header_limit) {
      return Refuse(http::status::request_header_fields_too_large,
                    "the header is larger than " +
                        std::to_string(server_->service_.config().limits.headerBytes) + " bytes",
                    11);
    }
    if (ec == http::error::body_limit) {
      return Refuse(http::status::payload_too_large,
                    "the body is larger than " +
                        std::to_string(server_->service_.BodyLimit(parser_->get().target())) +
                        " bytes",
                    parser_->get().version());
    }
    // A connection that sent nothing of a next request just ends; one that
    // did not send its request in time is closed (the stream closes on its
    // timeout), and the log says so.
    const bool nothingRead = !parser_->got_some() && buffer_.size() == 0;
    if (ec == beast::error::timeout && !nothingRead) {
      const bool header = parser_->is_header_done();
      // The 408 appears only in the log: no response is sent, hence the 0 bytes. Method and target
      // are "-" when the header was not complete.
      server_->log_.Request(peer_, header ? std::string(parser_->get().method_string()) : "-",
                            header ? std::string(parser_->get().target()) : "-",
                            static_cast<unsigned>(http::status::request_timeout), 0,
                            std::chrono::steady_clock::now() - started_, "read timeout");
      return Close();
    }
    if (ec == http::error::end_of_stream || ec == net::error::operation_aborted ||
        ec == beast::error::timeout || nothingRead || ec == net::error::connection_reset ||
        ec == http::error::partial_message) {
      return Close();
    }
    Refuse(http::status::bad_request, "the request is not HTTP/1.1: " + ec.message(), 11);
  }

  void OnBody(beast::error_code ec) {
    if (ec) return OnReadError(ec);
    const Request& request = parser_->get();
    response_ = server_->service_.Handle(request);
    // Tells the client that the connection ends, and makes OnWrite close it instead of reading on.
    if (server_->Stopping()) response_.keep_alive(false);
    Write(std::string(request.method_string()), std::string(request.target()));
  }

  void Refuse(http::status status, const std::string& detail, unsigned version) {
    // A refusal before a complete header is timed from here; for a connection over the cap,
    // started_ was never set.
    if (!busy_) started_ = std::chrono::steady_clock::now();
    busy_ = true;
    response_ = server_->service_.Refusal(status, detail, version);
    std::string method = "-";
    std::string target = "-";
    if (parser_ && parser_->is_header_done()) {
      method = std::string(parser_->get().method_string());
      target = std::string(parser_->get().target());
    }
    Write(method, target);
  }

  void Write(std::string method, std::string target) {
    stream_.expires_after(server_->config_.writeTimeout);
    http::async_write(
        stream_, response_,
        [self = shared_from_this(), method = std::move(method), target = std::move(target)](
            beast::error_code ec, std::size_t bytes) { self->OnWrite(ec, bytes, method, target); });
  }

  // Logs once the response is out or has failed, so bytes is what was really written, header
  // included. The time runs from started_, which for a served request includes the wait for its
  // header.
  void OnWrite(beast::error_code ec, std::size_t bytes, const std::string& method,
               const std::string& target) {
    server_->log_.Request(peer_, method, target, response_.result_int(), bytes,
                          std::chrono::steady_clock::now() - started_, ec ? "write failed" : "");
    if (ec) return Close();
    if (!response_.keep_alive()) return Close();
    response_ = {};
    ReadHeader();
  }

  // Can run twice: when StopIfIdle closes a waiting connection, its aborted read arrives in
  // OnReadError, which closes again. Errors from the shutdown are therefore ignored.
  void Close() {
    beast::error_code ec;
    stream_.socket().shutdown(tcp::socket::shutdown_both, ec);
    stream_.close();
  }

  beast::tcp_stream stream_;
  std::shared_ptr<State> server_;
  beast::flat_buffer buffer_;
  std::optional<http::request_parser<http::string_body>> parser_;
  // A member, because async_write refers to it until OnWrite is called.
  Response response_;
  std::string peer_ = "-";
  // False while waiting for a header, true from its arrival, or from a refusal, until the next
  // ReadHeader.
  bool busy_ = false;
  std::chrono::steady_clock::time_point started_;
};

// Runs in the HttpServer constructor, so a bad address or a taken port reaches the caller as an
// exception before any thread starts. Only IP addresses are parsed; a host name is rejected.
void HttpServer::State::Listen() {
  beast::error_code ec;
  const net::ip::address address = net::ip::make_address(config_.address, ec);
  if (ec) throw cli::UsageError("--listen '" + config_.address + "': not an IP address");
  const tcp::endpoint endpoint(address, config_.port);
  const auto fail = [&](const char* what) {
    throw cli::FailureError("cannot " + std::string(what) + " " + config_.address + ":" +
                            std::to_string(config_.port) + ": " + ec.message());
  };
  acceptor_.open(endpoint.protocol(), ec);
  if (ec) fail("open");
  // Must come before bind to have an effect; it lets a restarted server bind while old connections
  // still linger in the system.
  acceptor_.set_option(net::socket_base::reuse_address(true), ec);
  if (ec) fail("set up");
  acceptor_.bind(endpoint, ec);
  if (ec) fail("bind");
  acceptor_.listen(net::socket_base::max_listen_connections, ec);
  if (ec) fail("listen on");
}

void HttpServer::State::Accept() {
  acceptor_.async_accept(net::make_strand(ioc_), [self = shared_from_this()](beast::error_code ec,
                                                                             tcp::socket socket) {
    // Stop closes the acceptor, which ends the wait; not accepting again lets the io_context run
    // out of work.
    if (self->Stopping()) return;
    if (!ec) {
      beast::error_code ignored;
      socket.set_option(tcp::no_delay(true), ignored);
      // Counted before the new session enters: with a cap of 2 and two sessions open, the third
      // gets the 503. Refused sessions count too while they last.
      const bool overCap = self->SessionCount() >= self->config_.maxConnections;
      std::make_shared<Session>(std::move(socket), self)->Start(overCap);
    }
    self->Accept();
  });
}

// Each wait delivers one signal, so SIGHUP has to wait again, while SIGINT and SIGTERM go on to
// Stop.
void HttpServer::State::WaitForSignal() {
  signals_.async_wait([self = shared_from_this()](beast::error_code ec, int signal) {
    if (ec) return;
    if (signal == SIGHUP) {
      const std::string failure = self->service_.Reload();
      if (failure.empty()) {
        self->log_.Message("reloaded the family " + self->service_.Family()->familyName);
      } else {
        self->log_.Message("the family could not be reloaded (" + failure +
                           "); the one loaded before keeps serving");
      }
      self->WaitForSignal();
      return;
    }
    self->log_.Message("stopping: answering the requests in flight");
    self->Stop();
  });
}

void HttpServer::State::Stop() {
  // Set before the sessions are collected, so one that is missed below still sees it in its next
  // ReadHeader.
  stopping_ = true;
  // Closed on the acceptor's strand, so that this cannot run alongside an Accept handler.
  net::dispatch(acceptor_.get_executor(), [self = shared_from_this()] {
    beast::error_code ec;
    self->acceptor_.close(ec);
  });
  beast::error_code ec;
  signals_.cancel(ec);
  // Collected under the lock but used and released outside it: dropping the last reference runs
  // the destructor, whose Leave takes the same mutex and would deadlock.
  std::vector<std::shared_ptr<Session>> sessions;
  {
    const std::lock_guard lock(sessionsMutex_);
    for (auto& [raw, weak] : sessions_) {
      if (std::shared_ptr<Session> session = weak.lock()) sessions.push_back(std::move(session));
    }
  }
  for (const std::shared_ptr<Session>& session : sessions) session->StopIfIdle();
}

HttpServer::HttpServer(Service& service, const ServerConfig& config, std::ostream& log)
    : state_(std::make_shared<State>(service, config, log)) {
  state_->Listen();
}

HttpServer::~HttpServer() = default;

// Asks the socket, not the configuration, so a configured port 0 gives the port the system chose.
unsigned short HttpServer::Port() const {
  beast::error_code ec;
  return state_->acceptor_.local_endpoint(ec).port();
}

// Blocks until no work is left, which after Stop means that the requests in flight have ended.
void HttpServer::Run() {
  state_->Accept();
  state_->WaitForSignal();
  std::vector<std::thread> threads;
  // Starts at 1 because the calling thread serves too: 4 threads means 3 started here.
  for (int i = 1; i < state_->config_.threads; ++i) {
    threads.emplace_back([this] { state_->ioc_.run(); });
  }
  state_->ioc_.run();
  for (std::thread& thread : threads) thread.join();
}

}  // namespace torve::server
