/*
 * Splits the text of --listen into a numeric address, a port and a loopback flag. The split is
 * made at the last colon, the port is read as a whole number and Boost.Asio then checks the
 * address. A text that fails a step raises cli::UsageError through one local helper.
 */
#include "server/listen_address.h"

#include <boost/asio/ip/address.hpp>
#include <charconv>

#include "cli/command_line.h"

namespace torve::server {

ListenAddress ParseListenAddress(std::string_view text) {
  const auto refuse = [&](const std::string& why) {
    throw cli::UsageError("--listen '" + std::string(text) + "': " + why);
  };
  // The last colon is taken because an IPv6 host has colons of its own: [::1]:8080 splits into
  // [::1] and 8080.
  const std::size_t colon = text.rfind(':');
  if (colon == std::string_view::npos) refuse("ADDRESS:PORT was expected, as in 127.0.0.1:8080");
  std::string_view host = text.substr(0, colon);
  const std::string_view portText = text.substr(colon + 1);
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    host = host.substr(1, host.size() - 2);
  }
  unsigned port = 0;
  const auto [end, error] =
      std::from_chars(portText.data(), portText.data() + portText.size(), port);
  // from_chars may stop early without an error, so end must reach the end of the text: 80x stops
  // at the x and is refused.
  if (portText.empty() || error != std::errc() || end != portText.data() + portText.size() ||
      port > 65535) {
    refuse("a port from 0 to 65535 was expected");
  }
  ListenAddress listen;
  listen.address = host == "localhost" ? "127.0.0.1" : std::string(host);
  listen.port = static_cast<unsigned short>(port);
  boost::system::error_code ec;
  const boost::asio::ip::address address = boost::asio::ip::make_address(listen.address, ec);
  if (ec) refuse("a numeric IP address or localhost was expected");
  listen.loopback = address.is_loopback();
  return listen;
}

}  // namespace torve::server
