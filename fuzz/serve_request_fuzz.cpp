// Bytes in as an HTTP request, a response out: the server's parser with its
// limits, then the service. Every request gets a well-formed response; none
// is an internal failure (500) but the one of the pictures module, which the
// fuzz build does not have.
#include <boost/beast/core/buffers_to_string.hpp>
#include <boost/beast/http/parser.hpp>
#include <boost/beast/http/serializer.hpp>
#include <boost/beast/http/string_body.hpp>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "server/service.h"

namespace {

namespace http = boost::beast::http;
using torve::server::Response;
using torve::server::Service;

void Require(bool condition) {
  if (!condition) std::abort();
}

const Service& TheService() {
  static const std::unique_ptr<Service> service = [] {
    torve::server::ServiceConfig config;
    config.dir = (std::filesystem::path(__FILE__).parent_path().parent_path() / "data").string();
    config.corsOrigin = "https://crm.example";
    config.limits.batchRows = 200;
    return std::make_unique<Service>(config);
  }();
  return *service;
}

// The response's bytes as they would be sent.
std::string Serialized(Response& response) {
  http::serializer<false, http::string_body> serializer(response);
  std::string bytes;
  boost::beast::error_code ec;
  while (!serializer.is_done()) {
    serializer.next(ec, [&](boost::beast::error_code&, const auto& buffers) {
      bytes += boost::beast::buffers_to_string(buffers);
      serializer.consume(boost::beast::buffer_bytes(buffers));
    });
    Require(!ec);
  }
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Service& service = TheService();
  http::request_parser<http::string_body> parser;
  parser.header_limit(static_cast<std::uint32_t>(service.config().limits.headerBytes));
  parser.body_limit(service.config().limits.batchBodyBytes);
  parser.eager(true);
  boost::beast::error_code ec;
  std::size_t used = 0;
  while (used < size && !parser.is_done()) {
    const std::size_t taken = parser.put(
        boost::asio::buffer(reinterpret_cast<const char*>(data) + used, size - used), ec);
    if (ec || taken == 0) break;
    used += taken;
  }
  if (!ec && parser.got_some() && !parser.is_done()) parser.put_eof(ec);
  Response response;
  if (ec || !parser.is_done()) {
    response = service.Refusal(http::status::bad_request, "the request is not HTTP/1.1", 11);
  } else {
    response = service.Handle(parser.get());
  }
  const unsigned status = response.result_int();
  Require(status >= 200 && status < 600);
  if (status == 500) {
    Require(response.body().find("pictures and PDF documents") != std::string::npos);
  }
  Require(!response[http::field::content_type].empty() || status == 204);
  const std::string bytes = Serialized(response);
  Require(bytes.starts_with("HTTP/1."));
  return 0;
}
