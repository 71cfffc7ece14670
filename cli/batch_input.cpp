/*
 * Turns one input record, split CSV fields or a JSON object, into the cells of a BatchRow. For
 * CSV, a CsvLayout is built once from the header, giving each field a column code, and its TakeRow
 * then sorts the fields of a row by these codes. For JSON Lines, JsonRowReader runs the parser
 * over a record with a RowHandler that collects the members' texts. Both return an empty text for
 * a row that can be used and otherwise the reason it is refused, while a bad header throws
 * UsageError.
 */
#include "cli/batch_input.h"

#include <cctype>
#include <nlohmann/json.hpp>

#include "cli/command_line.h"
#include "meter/determinant_row.h"

namespace torve::cli {

namespace {

// Codes for fields that are not batch columns. They share one int with the column numbers, so they
// must be negative, and they must stay above kPassedThrough, because TakeRow takes anything from
// there down as a passed-through field.
constexpr int kNoColumn = -1;
// The determinant rows of `torve meter` carry these after the batch columns:
// their quality columns are passed over, and a period it refused is refused.
constexpr int kMeterColumn = -2;
constexpr int kMeterStatus = -3;
constexpr int kMeterMessage = -4;

// Compares the name as written: unlike the batch columns, these are not found in another case or
// with blanks around them.
int MeterColumnNamed(std::string_view name) {
  if (name == meter::METER_STATUS_COLUMN) return kMeterStatus;
  if (name == meter::METER_MESSAGE_COLUMN) return kMeterMessage;
  for (const std::string_view column : meter::METER_QUALITY_COLUMNS) {
    if (column == name) return kMeterColumn;
  }
  return kNoColumn;
}

// JSON member names come here untouched and must match exactly; header names go through
// ColumnOfHeaderName first.
int ColumnNamed(std::string_view name) {
  for (int column = 0; column < BATCH_COLUMN_COUNT; ++column) {
    if (BATCH_COLUMN_NAMES[static_cast<std::size_t>(column)] == name) return column;
  }
  return kNoColumn;
}

// A header's name of one of our columns, whatever its case and the blanks around it.
int ColumnOfHeaderName(std::string_view name) {
  const std::string_view trimmed = TrimBlanks(name);
  std::string lower(trimmed);
  // The cast matters for bytes above 127, which may be negative as char and are then not valid for
  // tolower.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ColumnNamed(lower);
}

std::string ColumnList() {
  std::string list;
  for (const std::string_view name : BATCH_COLUMN_NAMES) {
    if (!list.empty()) list += ",";
    list += name;
  }
  return list;
}

// Takes the members of one flat JSON object into texts; numbers keep the text they are written in.
class RowHandler : public nlohmann::json_sax<nlohmann::json> {
 public:
  // The parser calls these functions as it reads, and a false from one of them stops it. The texts
  // belong to the caller and are written as members arrive, so those before a problem are kept.
  explicit RowHandler(std::array<std::string, BATCH_COLUMN_COUNT>& texts) : texts_(texts) {}

  std::string problem;

  // A null counts as an empty cell, as if the member were left out, but giving the member again is
  // still refused.
  bool null() override { return Take(""); }
  bool boolean(bool) override { return Refuse("a string or a number was expected"); }
  bool number_integer(number_integer_t value) override { return Take(std::to_string(value)); }
  bool number_unsigned(number_unsigned_t value) override { return Take(std::to_string(value)); }
  // Takes the written text and not the double, so 0.10 stays "0.10" and 1e3 keeps its exponent.
  bool number_float(number_float_t, const string_t& text) override { return Take(text); }
  bool string(string_t& value) override { return Take(value); }
  bool binary(binary_t&) override { return Refuse("a string or a number was expected"); }
  bool start_object(std::size_t) override {
    // The outermost object finds depth 0 and passes; an object as a member's value finds 1 and is
    // refused.
    if (depth_++ > 0) return Refuse("a string or a number was expected");
    return true;
  }
  bool end_object() override {
    --depth_;
    return true;
  }
  bool start_array(std::size_t) override {
    return Refuse(depth_ == 0 ? "an object was expected" : "a string or a number was expected");
  }
  bool end_array() override { return true; }
  bool key(string_t& name) override {
    column_ = ColumnNamed(name);
    if (column_ == kNoColumn) return Refuse("unknown member '" + name + "'");
    if (seen_[static_cast<std::size_t>(column_)]) return Refuse("'" + name + "' given twice");
    seen_[static_cast<std::size_t>(column_)] = true;
    return true;
  }
  bool parse_error(std::size_t position, const std::string& token,
                   const nlohmann::detail::exception& error) override {
    // A number past the largest double (1e309) is well-formed JSON.
    if (dynamic_cast<const nlohmann::detail::out_of_range*>(&error) != nullptr) {
      // The last key read names the member at fault. A bare number outside an object has no key,
      // hence the general wording.
      const std::string_view member = column_ == kNoColumn
                                          ? std::string_view("a number")
                                          : BATCH_COLUMN_NAMES[static_cast<std::size_t>(column_)];
      return Refuse(std::string(member) + " '" + token + "': out of range");
    }
    return Refuse("not valid JSON at character " + std::to_string(position));
  }

 private:
  bool Take(std::string_view text) {
    // A value outside an object has no column yet, and kNoColumn must not be used as an index
    // below.
    if (depth_ == 0) return Refuse("an object was expected");
    texts_[static_cast<std::size_t>(column_)] = text;
    return true;
  }
  bool Refuse(std::string why) {
    // The first reason stands, and it is never empty, so an empty problem means the record was
    // accepted.
    if (problem.empty()) problem = std::move(why);
    return false;
  }

  std::array<std::string, BATCH_COLUMN_COUNT>& texts_;
  std::array<bool, BATCH_COLUMN_COUNT> seen_{};
  int depth_ = 0;
  int column_ = kNoColumn;
};

}  // namespace

// The result is a view into the same characters, so it lives no longer than they do; text of
// blanks alone gives an empty view.
std::string_view TrimBlanks(std::string_view text) {
  // Cells are short and seldom have blanks: a plain loop each way.
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  const char* first = text.data();
  const char* last = first + text.size();
  while (first < last && blank(*first)) ++first;
  while (last > first && blank(last[-1])) --last;
  return {first, static_cast<std::size_t>(last - first)};
}

// Gives each header field one entry in columnOfField_, so that a field's position finds its code.
// neededFields_ ends up just past the last field with a name: a header of six fields whose last
// two are blank needs four cells in a row. Only batch columns are checked for being given twice.
CsvLayout::CsvLayout(const std::vector<std::string_view>& header) {
  std::array<bool, BATCH_COLUMN_COUNT> seen{};
  for (const std::string_view name : header) {
    int column = ColumnOfHeaderName(name);
    if (column == kNoColumn) column = MeterColumnNamed(name);
    if (column < kNoColumn) {
      columnOfField_.push_back(column);
      neededFields_ = columnOfField_.size();
      continue;
    }
    if (column == kNoColumn) {
      if (TrimBlanks(name).empty()) {
        columnOfField_.push_back(kIgnored);
        continue;
      }
      // Passed-through columns count down from kPassedThrough: the first gets that value, the
      // second one less. TakeRow subtracts to get the index 0, 1 and so on back.
      columnOfField_.push_back(kPassedThrough - static_cast<int>(passedThroughNames_.size()));
      passedThroughNames_.emplace_back(name);
      neededFields_ = columnOfField_.size();
      continue;
    }
    if (seen[static_cast<std::size_t>(column)]) {
      throw UsageError("column '" + std::string(name) + "' appears twice in the header");
    }
    seen[static_cast<std::size_t>(column)] = true;
    columnOfField_.push_back(column);
    neededFields_ = columnOfField_.size();
  }
  // Relies on the required columns standing first in BATCH_COLUMN_NAMES.
  for (int column = 0; column < REQUIRED_BATCH_COLUMNS; ++column) {
    if (!seen[static_cast<std::size_t>(column)]) {
      // A column of ours mistyped is the likelier fault than one left out.
      if (!passedThroughNames_.empty()) {
        throw UsageError("unknown column '" + passedThroughNames_.front() +
                         "' in the header; the columns are " + ColumnList());
      }
      throw UsageError("the header has no column '" +
                       std::string(BATCH_COLUMN_NAMES[static_cast<std::size_t>(column)]) +
                       "'; the columns are " + ColumnList() + " (the last four may be left out)");
    }
  }
}

std::string CsvLayout::TakeRow(const std::vector<std::string_view>& fields, BatchRow& row,
                               std::vector<std::string_view>& passedThrough) const {
  // Even a row that is refused keeps the cells it has, to name its customer.
  row.cells = {};
  std::string_view meterStatus;
  std::string_view meterMessage;
  // Emptied for each row, so a short row shows empty texts and not those of the row before.
  passedThrough.assign(passedThroughNames_.size(), std::string_view());
  bool blank = true;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    blank = blank && TrimBlanks(fields[i]).empty();
    // Fields past the header have no code; they are judged after the loop.
    if (i >= columnOfField_.size()) continue;
    const int column = columnOfField_[i];
    if (column >= 0) {
      row.cells[static_cast<std::size_t>(column)] = fields[i];
    } else if (column <= kPassedThrough) {
      passedThrough[static_cast<std::size_t>(kPassedThrough - column)] = fields[i];
    } else if (column == kMeterStatus) {
      meterStatus = fields[i];
    } else if (column == kMeterMessage) {
      meterMessage = fields[i];
    }
  }
  row.passedThrough = passedThrough;
  row.passedThroughNames = passedThroughNames_;
  row.blank = blank;
  // Cells beyond the header are let through when blank, as trailing delimiters leave them.
  bool extraEmpty = true;
  for (std::size_t i = columnOfField_.size(); i < fields.size(); ++i) {
    extraEmpty = extraEmpty && TrimBlanks(fields[i]).empty();
  }
  if (fields.size() < neededFields_ || !extraEmpty) {
    return std::to_string(fields.size()) + " cells where the header has " +
           std::to_string(columnOfField_.size());
  }
  // Checked after the cell count, so a row of the wrong length is refused for that and not with
  // the meter's message.
  if (meterStatus == meter::METER_STATUS_REFUSED) {
    return meterMessage.empty() ? std::string("refused by torve meter") : std::string(meterMessage);
  }
  return {};
}

std::string JsonRowReader::TakeRow(std::string_view record, BatchRow& row) {
  // Cleared first because a member left out is never written, and would otherwise show the value
  // of an earlier record.
  for (std::string& text : texts_) text.clear();
  RowHandler handler(texts_);
  // The parser's own result is not needed: whatever stops it has gone through the handler and left
  // its reason in problem.
  nlohmann::json::sax_parse(record, &handler);
  // Even a refused record names what it holds of its own, and nothing of another.
  for (std::size_t column = 0; column < texts_.size(); ++column) row.cells[column] = texts_[column];
  return handler.problem;
}

}  // namespace torve::cli
