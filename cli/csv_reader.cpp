/*
 * Splits a CSV record in one pass from left to right, without allocating text for the fields.
 * Unquoted fields are viewed where they lie, while quoted ones are first closed up inside the
 * record's own buffer. The views therefore last only as long as that buffer stays unchanged.
 */
#include "cli/csv_reader.h"

#include <cstring>

namespace torve {

namespace {

constexpr std::string_view kTextAfterQuote = "text follows the closing quote of a field";
constexpr std::string_view kQuoteNotClosed = "a quoted field is never closed";

}  // namespace

std::string_view SplitCsvFields(char* begin, char* end, std::vector<std::string_view>& fields) {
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
        // The stretch moves down over the removed quotes, and the ranges may overlap, hence
        // memmove. The record "a""b" of six bytes becomes the three bytes a"b.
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
      if (position < end && *position != ',') return kTextAfterQuote;
    } else {
      // Cells are short: a plain loop beats a call to memchr for each.
      char* fieldEnd = position;
      while (fieldEnd < end && *fieldEnd != ',') ++fieldEnd;
      fields.emplace_back(position, fieldEnd - position);
      position = fieldEnd;
    }
    // A comma at the very end leads to one more round, which adds an empty field; an empty record
    // gives one empty field.
    if (position == end) return {};
    ++position;  // the comma
  }
}

}  // namespace torve
