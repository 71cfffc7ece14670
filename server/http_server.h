#pragma once

#include <chrono>
#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>

#include "server/service.h"

namespace torve::server {

// Where and how the server listens, with its documented defaults.
struct ServerConfig {
  std::string address = "127.0.0.1";
  unsigned short port = 8080;
  int threads = 1;
  std::chrono::milliseconds readTimeout{10'000};   // a whole request, headers and body
  std::chrono::milliseconds writeTimeout{10'000};  // a whole response
  std::size_t maxConnections = 512;
};

// The service on HTTP/1.1 over TCP: keep-alive, the service's limits, read
// and write timeouts and a cap on connections. SIGTERM and SIGINT stop it
// gracefully (no new connections; requests in flight are answered); SIGHUP
// reloads the family. One access-log line per request, and the server's own
// messages, go to log.
class HttpServer {
 public:
  // Binds and listens; raises cli::FailureError when the address cannot be had.
  HttpServer(Service& service, const ServerConfig& config, std::ostream& log);
  ~HttpServer();
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // The port bound (the one chosen for port 0).
  unsigned short Port() const;

  // Serves on the configured threads until stopped; returns when every
  // connection has ended.
  void Run();

 private:
  class State;
  std::shared_ptr<State> state_;
};

}  // namespace torve::server
