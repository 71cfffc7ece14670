#include "options/defaults_file.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/runtime_error.h"
#include "rates/data_file_reader.h"
#include "screen/numeric_value.h"
#include "screen/text_utils.h"
#include "ui/worksheet_layout.h"

namespace torve {

namespace {

constexpr std::string_view kLineEnd = "\r\n";

constexpr std::string_view kHeaderText =
    "This file contains the defaults for the QBC ZR Calculator";
constexpr std::string_view kCalcMethodLabel = "Calculation Method:  1=Standard, 2=Shortcut";
constexpr std::string_view kMonitorTypeLabel = "Screen Display:      1=Color,  2=B/W       ";
constexpr std::string_view kPrinterPortLabel = "Printing Device: LPT (1,2 or 3)            ";
constexpr std::string_view kLeftMarginLabel = "Amount of Indent while printing:           ";
constexpr std::string_view kCustomerNameLabel = "Customer's Name:                           ";
constexpr std::string_view kFuelNote = "Fuel is included in the FCR*.DAT files     ";

// The name is kept to the width of the worksheet's name field.
constexpr auto kCustomerNameLength =
    static_cast<std::size_t>(WorksheetFieldOf(FIELD_CUSTOMER_NAME).width);
constexpr char kQuote = '"';

// A setting is a small whole number; one too large for its 16 bits cannot
// have come from this program, so the file counts as damaged.
std::int16_t ReadSetting(DataFileReader& reader) {
  const double rounded = std::nearbyint(NumericValue(reader.ReadText()));
  if (!(rounded >= -32768.0 && rounded <= 32767.0)) throw RuntimeError(kErrorInputPastEnd);
  return static_cast<std::int16_t>(rounded);
}

std::string Quoted(std::string_view text) {
  std::string quoted(1, kQuote);
  for (const char c : text) {
    quoted += c;
    if (c == kQuote) quoted += kQuote;
  }
  quoted += kQuote;
  return quoted;
}

std::string SettingLine(std::string_view label, std::int16_t value) {
  return Quoted(label) + "," + std::to_string(value) + std::string(kLineEnd);
}

}  // namespace

std::string DefaultsFileText(const Program& program) {
  const ProgramSettings& settings = program.settings;
  std::string text = Quoted(kHeaderText) + std::string(kLineEnd);
  text += SettingLine(kCalcMethodLabel, settings.calcMethod);
  text += SettingLine(kMonitorTypeLabel, settings.monitorType);
  text += SettingLine(kPrinterPortLabel, settings.printerPort);
  text += SettingLine(kLeftMarginLabel, settings.leftMargin);
  // A control character in the name (0x1A, the old end-of-file mark,
  // among them) would damage the file: it is left out.
  text += Quoted(kCustomerNameLabel) + "," +
          Quoted(WithoutControlCharacters(program.inputs.customerName)) + std::string(kLineEnd);
  text += Quoted(kFuelNote) + std::string(kLineEnd);
  return text;
}

StoredDefaults ParseStoredDefaults(const std::string& contents) {
  // A doubled quote inside a quoted field stands for one: that is how a
  // customer name holding a quote is stored.
  DataFileReader reader(contents, DataFileReader::Quotes::kDoubledStandsForOne);
  reader.SkipText();
  reader.SkipText();
  const std::int16_t calcMethod = ReadSetting(reader);
  reader.SkipText();
  const std::int16_t monitorType = ReadSetting(reader);
  reader.SkipText();
  const std::int16_t printerPort = ReadSetting(reader);
  reader.SkipText();
  const std::int16_t leftMargin = ReadSetting(reader);
  reader.SkipText();
  std::string customerName = reader.ReadText();
  if (customerName.size() > kCustomerNameLength) customerName.resize(kCustomerNameLength);

  return {calcMethod, monitorType, printerPort, leftMargin, std::move(customerName)};
}

StoredDefaults ReadStoredDefaults(const DosFileSystem& files) {
  return ParseStoredDefaults(files.ReadFile(DEFAULTS_FILE_NAME));
}

void ParseDefaults(Program& program, const std::string& contents) {
  // A damaged file changes nothing: all five values are taken together.
  StoredDefaults stored = ParseStoredDefaults(contents);
  program.settings.calcMethod = stored.calcMethod;
  program.settings.monitorType = stored.monitorType;
  program.settings.printerPort = stored.printerPort;
  program.settings.leftMargin = stored.leftMargin;
  program.inputs.customerName = std::move(stored.customerName);
}

void ReadDefaults(Program& program) {
  const std::string contents = program.files().ReadFile(DEFAULTS_FILE_NAME);
  try {
    ParseDefaults(program, contents);
  } catch (const RuntimeError& error) {
    throw error.WithFile(program.files().FullPath(DEFAULTS_FILE_NAME));
  }
}

void WriteDefaults(Program& program) {
  program.files().ReplaceFile(DEFAULTS_FILE_NAME, DefaultsFileText(program));
}

}  // namespace torve
