/*
 * Cuts a stream of bytes into blocks of whole records. Next tops up a block from the source and
 * finds the record ends, a line at a time where no quote is in the way and through Step otherwise,
 * then keeps the unfinished tail for the next call. Quote state, line count, held CR and tail live
 * in the reader between calls, so one reader serves one input, read in order.
 */
#include "cli/record_reader.h"

#include <algorithm>
#include <cstring>

namespace torve {

namespace {

constexpr std::string_view kOrderMark = "\xEF\xBB\xBF";

}  // namespace

std::size_t TextSource::Read(char* buffer, std::size_t size) {
  const std::size_t count = std::min({size, pieceSize_, text_.size()});
  std::memcpy(buffer, text_.data(), count);
  text_.remove_prefix(count);
  return count;
}

bool RecordBlockReader::Step(char c) {
  if (style_ == RecordStyle::kLines) return c == '\n';
  switch (state_) {
    case State::kQuoted:
      if (c == '"') state_ = State::kQuoteInQuoted;
      return false;
    case State::kQuoteInQuoted:
    case State::kFieldStart:
      // A quote opens a field only at its start; after a closing quote it is a doubled one.
      if (c == '"') {
        state_ = State::kQuoted;
        return false;
      }
      // After a closing quote, or at a field start without one, the byte is judged below like any
      // unquoted byte.
      break;
    case State::kUnquoted:
      break;
  }
  if (c == '\n') {
    state_ = State::kFieldStart;
    return true;
  }
  state_ = c == delimiter_ ? State::kFieldStart : State::kUnquoted;
  return false;
}

void RecordBlockReader::Fill(std::string& bytes) {
  const std::size_t had = bytes.size();
  // The extra byte leaves room for the held CR in front of a full read.
  bytes.resize(had + 1 + blockBytes_);
  std::size_t end = had;
  if (heldCarriageReturn_) bytes[end++] = '\r';
  heldCarriageReturn_ = false;
  const std::size_t count = source_.Read(bytes.data() + end, blockBytes_);
  end += count;
  // At the end a held CR stays in the bytes with nothing after it, so the loop below turns it into
  // the LF that ends the last line.
  if (count == 0) {
    ended_ = true;
  } else if (bytes[end - 1] == '\r') {
    // Whether it ends the line alone or with an LF, the next read tells.
    heldCarriageReturn_ = true;
    --end;
  }
  bytes.resize(end);
  // A CR not followed by LF ends a line as LF does.
  char* const last = bytes.data() + end;
  for (char* at = bytes.data() + had;
       (at = static_cast<char*>(std::memchr(at, '\r', static_cast<std::size_t>(last - at)))) !=
       nullptr;
       ++at) {
    // A CR before an LF stays. Reads of "a\r" and "\nb" give "a", then "\r\nb": one line end, not
    // two.
    if (at + 1 == last || at[1] != '\n') *at = '\n';
  }
}

void RecordBlockReader::AddRecord(RecordBlock& block, std::size_t begin, std::size_t end,
                                  std::int64_t line) {
  if (end > begin && block.bytes[end - 1] == '\r') --end;
  // Blank and whitespace-only lines are no records.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  // Testing the first byte alone spares ordinary records the scan of their whole text.
  if (end == begin || (blank(block.bytes[begin]) &&
                       std::all_of(block.bytes.begin() + static_cast<std::ptrdiff_t>(begin),
                                   block.bytes.begin() + static_cast<std::ptrdiff_t>(end), blank)))
    return;
  if (end - begin > kLongestRecord) throw TooLong(line, false);
  block.records.push_back(RecordBlock::Record{begin, end, line});
}

InputError RecordBlockReader::TooLong(std::int64_t line, bool open) const {
  std::string why = "line " + std::to_string(line) + ": a record runs over " +
                    std::to_string(kLongestRecord >> 20) + " MiB";
  // Only a quote still open explains a record that long.
  if (open) why += "; is a quoted field left open?";
  return InputError(why);
}

bool RecordBlockReader::ScanPlainLine(RecordBlock& block, const std::string& bytes,
                                      std::size_t& scanned, std::size_t& recordStart,
                                      std::int64_t& recordLine) {
  const bool csv = style_ == RecordStyle::kCsv;
  // Inside quotes, or just after a quote that may be half of a doubled one, a line end or quote
  // needs Step. Returning false leaves scanned and the state untouched, so Next resumes at the
  // same byte.
  if (csv && state_ != State::kFieldStart && state_ != State::kUnquoted) return false;
  const char* from = bytes.data() + scanned;
  const std::size_t left = bytes.size() - scanned;
  const auto* lineEnd = static_cast<const char*>(std::memchr(from, '\n', left));
  const std::size_t length = lineEnd == nullptr ? left : static_cast<std::size_t>(lineEnd - from);
  // Outside quotes, only a quote can change how the line's bytes are read.
  if (csv && std::memchr(from, '"', length) != nullptr) return false;
  scanned += length;
  if (lineEnd == nullptr) {
    // The line goes on in the next fill, so the state must tell whether a quote arriving first
    // there would open a field.
    if (csv && length > 0)
      state_ = from[length - 1] == delimiter_ ? State::kFieldStart : State::kUnquoted;
    return true;
  }
  AddRecord(block, recordStart, scanned, recordLine);
  state_ = State::kFieldStart;
  ++scanned;
  recordStart = scanned;
  recordLine = ++line_;
  return true;
}

bool RecordBlockReader::Next(RecordBlock& block) {
  // The tail becomes the start of this block, and the block's old buffer becomes the next carry.
  block.bytes.swap(carry_);
  carry_.clear();
  block.records.clear();
  std::string& bytes = block.bytes;
  // The carried bytes were scanned with the last block.
  std::size_t scanned = bytes.size();

  while (!orderMarkChecked_) {
    // A source may hand out single bytes, so filling goes on until three are there or the input
    // ends.
    if (bytes.size() >= kOrderMark.size() || ended_) {
      if (std::string_view(bytes).starts_with(kOrderMark)) bytes.erase(0, kOrderMark.size());
      orderMarkChecked_ = true;
    } else {
      Fill(bytes);
    }
  }

  std::size_t recordStart = 0;
  std::int64_t recordLine = carryLine_;
  for (;;) {
    while (scanned < bytes.size()) {
      if (ScanPlainLine(block, bytes, scanned, recordStart, recordLine)) continue;
      // Byte by byte to the end of the record, through its quotes.
      for (; scanned < bytes.size(); ++scanned) {
        const char c = bytes[scanned];
        const bool recordEnds = Step(c);
        if (recordEnds) {
          AddRecord(block, recordStart, scanned, recordLine);
          recordStart = scanned + 1;
        }
        if (c == '\n') {
          ++line_;
          if (recordStart == scanned + 1) recordLine = line_;
        }
        if (recordEnds) {
          ++scanned;
          break;
        }
      }
    }
    // A block without records is not handed out while input remains, because false tells the
    // caller that the input is spent.
    if (!block.records.empty() && bytes.size() >= blockBytes_) break;
    if (ended_) {
      // The last record may lack a line end. An empty remainder adds nothing, so calls after the
      // end return false.
      AddRecord(block, recordStart, bytes.size(), recordLine);
      recordStart = bytes.size();
      break;
    }
    // Checked before reading more, so a record that never ends cannot grow the buffer without
    // bound.
    if (bytes.size() - recordStart > kLongestRecord) {
      throw TooLong(recordLine, style_ == RecordStyle::kCsv && state_ == State::kQuoted);
    }
    Fill(bytes);
  }
  // Only the bytes from recordStart move on. state_ already stands at their end, so they are not
  // scanned again.
  carry_.assign(bytes, recordStart);
  bytes.resize(recordStart);
  carryLine_ = recordLine;
  return !block.records.empty();
}

}  // namespace torve
