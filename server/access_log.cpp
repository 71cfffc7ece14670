/*
 * Builds one line of text per request or message and sends it to a log stream. Request and Message
 * put the line together without a lock, and Write alone takes the mutex, so threads that log at
 * once wait only for the output itself. Method and target are escaped before they are joined in.
 */
#include "server/access_log.h"

#include <ostream>

#include "platform/visible_text.h"

namespace torve::server {

namespace {

// Keeps the last two digits and pads with a zero: 7 gives "07", 123 gives "23".
std::string TwoDigits(unsigned value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

// A target as logged: bytes outside printable ASCII escaped, so a line stays one line.
std::string Printable(std::string_view text) {
  constexpr char kHex[] = "0123456789ABCDEF";
  std::string printable;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // The blank (0x20) is escaped too, so that blanks and quotes in the line are only its own
    // separators: "/a b" becomes "/a\x20b".
    if (byte < 0x21 || byte > 0x7e || c == '"' || c == '\\') {
      printable += "\\x";
      printable += kHex[byte >> 4];
      printable += kHex[byte & 15];
    } else {
      printable += c;
    }
  }
  return printable;
}

}  // namespace

std::string UtcTimeText(std::chrono::system_clock::time_point time) {
  using namespace std::chrono;
  // Flooring goes to the earlier day even before 1970, so time - day is never negative and the
  // clock fields stay in range.
  const auto day = floor<days>(time);
  const year_month_day date{day};
  const hh_mm_ss clock{floor<seconds>(time - day)};
  return std::to_string(static_cast<int>(date.year())) + "-" +
         TwoDigits(static_cast<unsigned>(date.month())) + "-" +
         TwoDigits(static_cast<unsigned>(date.day())) + "T" +
         TwoDigits(static_cast<unsigned>(clock.hours().count())) + ":" +
         TwoDigits(static_cast<unsigned>(clock.minutes().count())) + ":" +
         TwoDigits(static_cast<unsigned>(clock.seconds().count())) + "Z";
}

void AccessLog::Request(std::string_view peer, std::string_view method, std::string_view target,
                        unsigned status, std::size_t bytes,
                        std::chrono::steady_clock::duration took, std::string_view note) {
  const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(took).count();
  std::string line = std::string(peer) + " [" + UtcTimeText(std::chrono::system_clock::now()) +
                     "] \"" + Printable(method) + " " + Printable(target) + "\" " +
                     std::to_string(status) + " " + std::to_string(bytes) + " " +
                     std::to_string(micros) + "us";
  if (!note.empty()) line += " " + VisiblyEscaped(note);
  Write(line + "\n");
}

void AccessLog::Message(std::string_view text) {
  Write("torve serve: " + VisiblyEscaped(text) + "\n");
}

void AccessLog::Write(const std::string& line) {
  // One lock spans write and flush, so lines of two threads cannot mix.
  const std::lock_guard lock(mutex_);
  out_.write(line.data(), static_cast<std::streamsize>(line.size()));
  out_.flush();
}

}  // namespace torve::server
