// Cleans arbitrary typed names with the print menu's extension "PRN": the
// result holds none of the removed characters, no control character, no
// lower-case letter, ends in ".PRN", keeps a file-name part of 1 to 8
// characters, and cleaning it again changes nothing. The rest of the input is also used as a default extension
// of its own, where only the absence of faults is checked.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "print/print_menu.h"
#include "screen/text_utils.h"

namespace {

using torve::fuzzing::Require;

constexpr std::string_view kRemoved = " [];,?*^+=<>|";
constexpr std::string_view kExtension = ".PRN";

void CheckCleaned(const std::string& typed) {
  std::string name = typed;
  torve::NormaliseFileName(name, "PRN");
  Require(name.find_first_of(kRemoved) == std::string::npos);
  for (const char c : name) Require(!(c >= 'a' && c <= 'z') && !torve::IsControlCharacter(c));
  Require(name.size() >= kExtension.size() + 1);
  Require(name.compare(name.size() - kExtension.size(), kExtension.size(), kExtension) == 0);
  Require(name.find('.') == name.size() - kExtension.size());
  const std::string base = name.substr(0, name.size() - kExtension.size());
  const std::size_t separator = base.find_last_of("\\/:");
  const std::size_t part = base.size() - (separator == std::string::npos ? 0 : separator + 1);
  Require(part >= 1 && part <= 8);

  std::string again = name;
  torve::NormaliseFileName(again, "PRN");
  Require(again == name);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzedDataProvider input(data, size);
  const std::string typed = input.ConsumeRandomLengthString(200);
  CheckCleaned(typed);

  std::string name = typed;
  torve::NormaliseFileName(name, input.ConsumeRemainingBytesAsString());
  Require(name.find('.') != std::string::npos);
  return 0;
}
