#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "meter/civil_time.h"
#include "meter/meter_error.h"

namespace torve::meter {

// An input read in chunks of 64 KiB growing to 1 MiB; the first chunk can be
// looked at before anything is taken.
class ChunkedInput {
 public:
  ChunkedInput(std::istream& in, std::string name);
  const std::string& name() const { return name_; }
  // The start of the input, without taking it.
  std::string_view Head();
  // The next chunk (the head first); false at the end. Raises MeterError on a read failure.
  bool Next(std::string_view& chunk);

 private:
  bool Fill();
  std::istream& in_;
  std::string name_;
  std::string buffer_;
  std::size_t chunkBytes_;
  bool headPending_ = false;
  bool ended_ = false;
};

// The lines of an input (LF or CR LF; a UTF-8 byte order mark dropped),
// numbered from 1. A line longer than 1 MiB is an error.
class LineReader : public InputPlace {
 public:
  explicit LineReader(ChunkedInput& input) : input_(input) {}
  bool Next(std::string_view& line);
  std::int64_t number() const { return number_; }
  // "data.csv line 12"
  std::string Where() const;
  std::string Text() const override { return Where(); }

 private:
  ChunkedInput& input_;
  std::string_view chunk_;
  std::string carried_;
  std::int64_t number_ = 0;
};

// Splits a line at its commas (RFC 4180 quoting within the line); fields
// point into the line, or into scratch for a quoted field with doubled quotes.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields,
                 std::vector<std::string>& scratch);

// "2026-03-08T02:15:00-05:00", "2026-03-08 02:15", "...Z": local seconds, and
// the offset when the text gives one.
struct TimestampText {
  std::int64_t localSeconds = 0;
  std::optional<std::int64_t> offset;
};
bool ParseTimestamp(std::string_view text, TimestampText& stamp);
// "2026-03-08" or "3/8/2026".
bool ParseDateText(std::string_view text, CivilDate& date);
// "02:15" or "2:15" (or with :ss): seconds of the day, 24:00 allowed.
bool ParseClockText(std::string_view text, std::int64_t& seconds);
// A decimal number as millionths: "1.25" -> 1250000; "-0.5" -> -500000.
// Decimals past the sixth are rounded half away from zero.
bool ParseMillionths(std::string_view text, std::int64_t& value);

std::string_view TrimBlanks(std::string_view text);

}  // namespace torve::meter
