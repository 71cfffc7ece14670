#pragma once

#include <chrono>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>

namespace torve::server {

// The server's lines on its log stream, each written whole:
//   127.0.0.1 [2026-12-30T01:02:03Z] "POST /v1/quote" 200 1234 57us
//   torve serve: reloaded the family ZR
class AccessLog {
 public:
  explicit AccessLog(std::ostream& out) : out_(out) {}

  void Request(std::string_view peer, std::string_view method, std::string_view target,
               unsigned status, std::size_t bytes, std::chrono::steady_clock::duration took,
               std::string_view note);
  void Message(std::string_view text);

 private:
  void Write(const std::string& line);

  std::ostream& out_;
  std::mutex mutex_;
};

// A UTC time as 2026-12-30T01:02:03Z.
std::string UtcTimeText(std::chrono::system_clock::time_point time);

}  // namespace torve::server
