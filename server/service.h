#pragma once

#include <atomic>
#include <boost/beast/http/message.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "cli/bill_request.h"

namespace torve::server {

namespace http = boost::beast::http;
using Request = http::request<http::string_body>;
using Response = http::response<http::string_body>;

// The limits of one request, with their documented defaults.
struct ServiceLimits {
  std::size_t headerBytes = 8 * 1024;
  std::size_t bodyBytes = 1024 * 1024;            // a quote, a comparison, ...
  std::size_t batchBodyBytes = 64 * 1024 * 1024;  // /v1/batch
  std::size_t batchRows = 1'000'000;
};

// What the service answers from: where the family is, who may ask, and the limits.
struct ServiceConfig {
  std::string dir = ".";
  std::string family;
  std::string token;       // empty: no bearer token asked for
  std::string corsOrigin;  // empty: no CORS headers
  ServiceLimits limits;
  int batchJobs = 1;
};

// The HTTP service without its transport: a request in, its response out.
// Thread-safe; the family is swapped whole by Reload.
class Service {
 public:
  // Reads the family; raises as ReadBillFamily does.
  explicit Service(ServiceConfig config);

  const ServiceConfig& config() const { return config_; }

  // The largest body a request to this target may have.
  std::size_t BodyLimit(std::string_view target) const;

  // The response to a whole request, headers and body; never throws for
  // anything the request holds.
  Response Handle(const Request& request) const;

  // A response for a request refused before it was read whole (413, 431, 400).
  Response Refusal(http::status status, const std::string& detail, unsigned version) const;

  // Reads the family again and swaps it in; on failure the old one stays and
  // the message is returned (empty when the new family serves).
  std::string Reload();

  std::shared_ptr<const cli::BillFamily> Family() const { return family_.load(); }

 private:
  void AddCommonHeaders(const Request& request, Response& response) const;

  ServiceConfig config_;
  std::atomic<std::shared_ptr<const cli::BillFamily>> family_;
};

}  // namespace torve::server
