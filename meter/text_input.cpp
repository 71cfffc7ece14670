/*
 * Turns a byte stream into chunks, lines, fields and values. ChunkedInput refills a single buffer,
 * LineReader cuts lines out of it and joins those that cross a chunk's edge, and the parsers take
 * the text of one value. Chunks and lines are views into these buffers, good only until the next
 * call of Next. The parsers answer false to text they do not take, while a failed read or an
 * overlong line raises MeterError.
 */
#include "meter/text_input.h"

#include <algorithm>
#include <istream>

#include "meter/meter_error.h"

namespace torve::meter {

namespace {

// The first chunk is small, so a small input takes little memory; each next one
// doubles up to the largest.
constexpr std::size_t kFirstChunkBytes = 64 << 10;
constexpr std::size_t kChunkBytes = 1 << 20;
constexpr std::size_t kMostLineBytes = 1 << 20;

// Takes exactly count digits. Text that is too short leaves value alone, but a character that is
// no digit leaves it partly built, so value means nothing after false.
bool Digits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  if (at + count > text.size()) return false;
  value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char c = text[i];
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  return true;
}

}  // namespace

ChunkedInput::ChunkedInput(std::istream& in, std::string name)
    : in_(in), name_(std::move(name)), chunkBytes_(kFirstChunkBytes) {}

bool ChunkedInput::Fill() {
  if (ended_) {
    buffer_.clear();
    return false;
  }
  const std::size_t size = chunkBytes_;
  chunkBytes_ = std::min(chunkBytes_ * 2, kChunkBytes);
  buffer_.resize(size);
  in_.read(buffer_.data(), static_cast<std::streamsize>(size));
  // A read that stops short at the end of the input sets the fail bit too, so only bad() tells a
  // real failure.
  if (in_.bad()) throw DataProblem(name_ + ": the input cannot be read");
  buffer_.resize(static_cast<std::size_t>(in_.gcount()));
  // A short read marks the last chunk. When the input ends exactly at a chunk's end, one more read
  // of zero bytes finds that out.
  if (buffer_.size() < size) ended_ = true;
  return !buffer_.empty();
}

std::string_view ChunkedInput::Head() {
  // The flag makes Next hand out this same buffer once, and a second Head does not read again.
  // After a Next, Head reads on and overwrites the chunk that Next gave.
  if (!headPending_) {
    Fill();
    headPending_ = true;
  }
  return buffer_;
}

bool ChunkedInput::Next(std::string_view& chunk) {
  if (headPending_) {
    headPending_ = false;
    chunk = buffer_;
    return !buffer_.empty();
  }
  if (!Fill()) return false;
  chunk = buffer_;
  return true;
}

std::string LineReader::Where() const {
  return input_.name() + " line " + std::to_string(number_);
}

bool LineReader::Next(std::string_view& line) {
  carried_.clear();
  for (;;) {
    const std::size_t end = chunk_.find('\n');
    if (end != std::string_view::npos) {
      // A line inside one chunk is given as a view without copying; only a line that crosses an
      // edge is put together in carried_.
      if (carried_.empty()) {
        line = chunk_.substr(0, end);
      } else {
        carried_.append(chunk_.substr(0, end));
        line = carried_;
      }
      chunk_.remove_prefix(end + 1);
      break;
    }
    // The unfinished line must be copied out before input_.Next, which overwrites the buffer that
    // chunk_ points into.
    carried_.append(chunk_);
    chunk_ = {};
    if (carried_.size() > kMostLineBytes) {
      // Counted first, so that the message names the line being read and not the one before.
      ++number_;
      throw DataProblem(Where() + ": a line longer than 1 MiB");
    }
    if (!input_.Next(chunk_)) {
      // A last line without a newline still counts as a line; a newline at the very end starts no
      // further one.
      if (carried_.empty()) return false;
      line = carried_;
      break;
    }
  }
  ++number_;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
  return true;
}

void SplitFields(std::string_view line, std::vector<std::string_view>& fields,
                 std::vector<std::string>& scratch) {
  fields.clear();
  scratch.clear();
  std::size_t at = 0;
  for (;;) {
    if (at < line.size() && line[at] == '"') {
      std::string text;
      std::size_t i = at + 1;
      for (; i < line.size(); ++i) {
        // A doubled quote stands for one quote and a single one closes the field. An unclosed
        // field runs to the end of the line.
        if (line[i] == '"') {
          if (i + 1 < line.size() && line[i + 1] == '"') {
            text += '"';
            ++i;
          } else {
            break;
          }
        } else {
          text += line[i];
        }
      }
      scratch.push_back(std::move(text));
      // Text between the closing quote and the next comma is dropped.
      const std::size_t comma = line.find(',', i);
      fields.push_back(scratch.back());
      if (comma == std::string_view::npos) return;
      at = comma + 1;
      continue;
    }
    const std::size_t comma = line.find(',', at);
    // What follows the last comma is a field even when empty: "a," gives two fields, and an empty
    // line gives one.
    if (comma == std::string_view::npos) {
      fields.push_back(line.substr(at));
      return;
    }
    fields.push_back(line.substr(at, comma - at));
    at = comma + 1;
  }
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool ParseDateText(std::string_view text, CivilDate& date) {
  if (text.size() == 10 && text[4] == '-' && text[7] == '-') {
    if (!Digits(text, 0, 4, date.year) || !Digits(text, 5, 2, date.month) ||
        !Digits(text, 8, 2, date.day)) {
      return false;
    }
    return IsValidDate(date);
  }
  // M/D/YYYY
  const std::size_t first = text.find('/');
  const std::size_t second = first == std::string_view::npos ? first : text.find('/', first + 1);
  // Allows one or two digits for month and day and four for the year: "3/8/2026" has its slashes
  // at 1 and 3, and 8 - 3 is 5.
  if (second == std::string_view::npos || first < 1 || first > 2 || second - first < 2 ||
      second - first > 3 || text.size() - second != 5) {
    return false;
  }
  if (!Digits(text, 0, first, date.month) ||
      !Digits(text, first + 1, second - first - 1, date.day) ||
      !Digits(text, second + 1, 4, date.year)) {
    return false;
  }
  return IsValidDate(date);
}

bool ParseClockText(std::string_view text, std::int64_t& seconds) {
  const std::size_t colon = text.find(':');
  // A missing colon is npos, which is above 2, so it is refused here as well.
  if (colon < 1 || colon > 2) return false;
  int hours = 0;
  int minutes = 0;
  int secs = 0;
  if (!Digits(text, 0, colon, hours) || !Digits(text, colon + 1, 2, minutes)) return false;
  if (text.size() != colon + 3) {
    if (text.size() != colon + 6 || text[colon + 3] != ':' || !Digits(text, colon + 4, 2, secs)) {
      return false;
    }
  }
  // "24:00" gives 86400, the end of the day, while "24:01" is refused.
  if (minutes > 59 || secs > 59 || hours > 24 || (hours == 24 && (minutes | secs) != 0))
    return false;
  seconds = hours * SECONDS_PER_HOUR + minutes * SECONDS_PER_MINUTE + secs;
  return true;
}

bool ParseTimestamp(std::string_view text, TimestampText& stamp) {
  CivilDate date;
  // Sixteen characters reach from the date to the minutes, so the fixed positions below exist. A
  // ten-character slashed date such as "12/25/2026" passes too.
  if (text.size() < 16 || (text[10] != 'T' && text[10] != ' ') ||
      !ParseDateText(text.substr(0, 10), date)) {
    return false;
  }
  int hours = 0;
  int minutes = 0;
  int secs = 0;
  if (!Digits(text, 11, 2, hours) || text[13] != ':' || !Digits(text, 14, 2, minutes)) return false;
  std::size_t at = 16;
  if (at < text.size() && text[at] == ':') {
    if (!Digits(text, at + 1, 2, secs)) return false;
    at += 3;
  }
  if (hours > 23 || minutes > 59 || secs > 59) return false;
  // This stays the clock time as written; the offset is not subtracted from it.
  stamp.localSeconds = DaysFromCivil(date) * SECONDS_PER_DAY + hours * SECONDS_PER_HOUR +
                       minutes * SECONDS_PER_MINUTE + secs;
  // Clears what a reused stamp may hold, since no offset and an offset of 0 mean different things.
  stamp.offset.reset();
  if (at == text.size()) return true;
  if (text[at] == 'Z' && at + 1 == text.size()) {
    stamp.offset = 0;
    return true;
  }
  if (text[at] != '+' && text[at] != '-') return false;
  int offsetHours = 0;
  int offsetMinutes = 0;
  if (!Digits(text, at + 1, 2, offsetHours)) return false;
  std::size_t minutesAt = at + 3;
  // The colon is optional: "-05:00" and "-0500" both give -18000.
  if (minutesAt < text.size() && text[minutesAt] == ':') ++minutesAt;
  if (!Digits(text, minutesAt, 2, offsetMinutes) || minutesAt + 2 != text.size()) return false;
  if (offsetHours > 18 || offsetMinutes > 59) return false;
  const std::int64_t offset = offsetHours * SECONDS_PER_HOUR + offsetMinutes * SECONDS_PER_MINUTE;
  stamp.offset = text[at] == '-' ? -offset : offset;
  return true;
}

bool ParseMillionths(std::string_view text, std::int64_t& value) {
  std::size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative || (!text.empty() && text[0] == '+')) ++i;
  std::int64_t whole = 0;
  std::size_t digits = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits) {
    if (whole > 999999999999) return false;
    whole = whole * 10 + (text[i] - '0');
  }
  std::int64_t fraction = 0;
  std::size_t decimals = 0;
  bool roundUp = false;
  if (i < text.size() && text[i] == '.') {
    for (++i; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++decimals) {
      if (decimals < 6) {
        fraction = fraction * 10 + (text[i] - '0');
      } else if (decimals == 6) {
        // Only the seventh decimal decides the rounding. The sign is applied last, so "-0.1234565"
        // gives -123457, away from zero.
        roundUp = text[i] >= '5';
      }
    }
  }
  // Digits on one side of the point are enough: "5." and ".5" are taken, a lone "." or sign is
  // not.
  if (i != text.size() || digits + decimals == 0) return false;
  // Pads to six decimals: "1.25" has read 25, which becomes 250000.
  for (std::size_t d = decimals; d < 6; ++d) fraction *= 10;
  value = whole * 1000000 + fraction + (roundUp ? 1 : 0);
  if (negative) value = -value;
  return true;
}

}  // namespace torve::meter
