/*
 * Cuts one CSV record into string views over its own bytes and guesses the delimiter from a header
 * line. A record without a quote goes to a plain scan that changes nothing; one with a quote is
 * walked field by field, and its quoted fields are unquoted in place. The views hold only as long
 * as the caller's buffer stays where it is, unchanged.
 */
#include "cli/csv_reader.h"

#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <iterator>

namespace torve {

namespace {

constexpr std::string_view kTextAfterQuote = "text follows the closing quote of a field";
constexpr std::string_view kQuoteNotClosed = "a quoted field is never closed";

}  // namespace

namespace {

// A record without quotes: its fields end at the delimiters, found sixteen
// bytes at a time where the machine compares that many at once.
void SplitPlainFields(const char* begin, const char* end, std::vector<std::string_view>& fields,
                      char delimiter) {
  const char* start = begin;
  const char* at = begin;
#if defined(__SSE2__)
  const __m128i wanted = _mm_set1_epi8(delimiter);
  for (; end - at >= 16; at += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    // Bit i is set when byte i is the delimiter. If a block begins "ab,c," bits 2 and 4 are set:
    // the lowest ends the field ab, and clearing it leaves bit 4, which ends c.
    auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, wanted)));
    while (found != 0) {
      const char* delimiterAt = at + __builtin_ctz(found);
      fields.emplace_back(start, static_cast<std::size_t>(delimiterAt - start));
      start = delimiterAt + 1;
      found &= found - 1;
    }
  }
#endif
  // Takes the bytes the block loop left over; start may still lie in an earlier block.
  for (; at < end; ++at) {
    if (*at != delimiter) continue;
    fields.emplace_back(start, static_cast<std::size_t>(at - start));
    start = at + 1;
  }
  // Added even when empty, so an empty record has one field and "a," has two.
  fields.emplace_back(start, static_cast<std::size_t>(end - start));
}

}  // namespace

std::string_view SplitCsvFields(char* begin, char* end, std::vector<std::string_view>& fields,
                                char delimiter) {
  fields.clear();
  if (std::memchr(begin, '"', static_cast<std::size_t>(end - begin)) == nullptr) {
    SplitPlainFields(begin, end, fields, delimiter);
    return {};
  }
  char* position = begin;
  for (;;) {
    if (position < end && *position == '"') {
      // Copied down over itself: each doubled quote leaves one.
      char* out = position;
      // For "a""b" the a moves onto the opening quote, one quote follows it, then b: three bytes
      // are left.
      const char* start = out;
      ++position;
      for (;;) {
        char* quote = static_cast<char*>(std::memchr(position, '"', end - position));
        if (quote == nullptr) return kQuoteNotClosed;
        const std::size_t length = quote - position;
        // The two ranges can overlap, which memcpy does not allow.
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
    // A doubled quote flips this twice and so changes nothing.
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
