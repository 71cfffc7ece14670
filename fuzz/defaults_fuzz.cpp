// Reads arbitrary bytes as DEFAULT.DAT. A damaged file raises a RuntimeError
// and changes none of the five values; a file that reads leaves a customer
// name of at most 21 characters, and the text written for the values reads
// back as the same five values, the name without its control characters,
// which are never written (and writes out as the same text again).
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "options/defaults_file.h"
#include "platform/runtime_error.h"
#include "screen/text_utils.h"

namespace {

using torve::Program;
using torve::fuzzing::Require;

struct Defaults {
  std::int16_t calcMethod;
  std::int16_t monitorType;
  std::int16_t printerPort;
  std::int16_t leftMargin;
  std::string customerName;
  bool operator==(const Defaults&) const = default;
};

Defaults DefaultsOf(const Program& program) {
  return Defaults{program.settings.calcMethod, program.settings.monitorType,
                  program.settings.printerPort, program.settings.leftMargin,
                  program.inputs.customerName};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string contents(reinterpret_cast<const char*>(data), size);
  torve::fuzzing::FuzzProgram fuzz;
  Program& program = fuzz.program;
  program.settings.calcMethod = -11;
  program.settings.monitorType = -12;
  program.settings.printerPort = -13;
  program.settings.leftMargin = -14;
  program.inputs.customerName = "the name before";
  const Defaults before = DefaultsOf(program);

  try {
    torve::ParseDefaults(program, contents);
  } catch (const torve::RuntimeError& error) {
    Require(error.number() == torve::kErrorInputPastEnd);
    Require(DefaultsOf(program) == before);
    return 0;
  }
  Defaults read = DefaultsOf(program);
  Require(read.customerName.size() <= 21);
  read.customerName = torve::WithoutControlCharacters(read.customerName);

  const std::string written = torve::DefaultsFileText(program);
  torve::fuzzing::FuzzProgram again;
  torve::ParseDefaults(again.program, written);
  Require(DefaultsOf(again.program) == read);
  Require(torve::DefaultsFileText(again.program) == written);
  return 0;
}
