#include "cli/csv_reader.h"

#include <cstring>
#include <iterator>

namespace torve {

namespace {

constexpr std::string_view kTextAfterQuote = "text follows the closing quote of a field";
constexpr std::string_view kQuoteNotClosed = "a quoted field is never closed";

}  // namespace

std::string_view SplitCsvFields(char* begin, char* end, std::vector<std::string_view>& fields,
                                char delimiter) {
  fields.clear();
  char* position = begin;
  for (;;) {
    if (position < end && *position == '"') {
      // Copied down over itself: each doubled quote leaves one.
      char* out = position;
      const char* start = out;
      ++position;
      for (;;) {
        char* quote = static_cast<char*>(std::memchr(position, '"', end - position));
        if (quote == nullptr) return kQuoteNotClosed;
        const std::size_t length = quote - position;
        std::memmove(out, position, length);
        out += length;
        position = quote + 1;
        if (position < end && *position == '"') {
          *out++ = '"';
          ++position;
        } else {
          break;
        }
      }
      fields.emplace_back(start, out - start);
      if (position < end && *position != delimiter) return kTextAfterQuote;
    } else {
      // Cells are short: a plain loop beats a call to memchr for each.
      char* fieldEnd = position;
      while (fieldEnd < end && *fieldEnd != delimiter) ++fieldEnd;
      fields.emplace_back(position, fieldEnd - position);
      position = fieldEnd;
    }
    if (position == end) return {};
    ++position;  // the delimiter
  }
}

char SniffCsvDelimiter(std::string_view headerLine) {
  constexpr char kCandidates[] = {',', ';', '\t'};
  std::size_t counts[std::size(kCandidates)] = {};
  bool quoted = false;
  for (const char c : headerLine) {
    if (c == '"') quoted = !quoted;
    if (quoted) continue;
    if (c == '\n' || c == '\r') break;
    for (std::size_t i = 0; i < std::size(kCandidates); ++i) counts[i] += c == kCandidates[i];
  }
  std::size_t best = 0;
  for (std::size_t i = 1; i < std::size(kCandidates); ++i) {
    if (counts[i] > counts[best]) best = i;
  }
  return kCandidates[best];
}

}  // namespace torve
