#pragma once

#include <string>
#include <string_view>

namespace torve::server {

// An ADDR:PORT of --listen: 127.0.0.1:8080, [::1]:0, localhost:8080.
struct ListenAddress {
  std::string address;  // numeric
  unsigned short port = 0;
  bool loopback = false;
};

// Raises cli::UsageError naming --listen for a text that is no such address.
ListenAddress ParseListenAddress(std::string_view text);

}  // namespace torve::server
