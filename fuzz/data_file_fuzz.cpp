// Loads arbitrary rate families. The input is a catalogue and the seven files
// it names, in that order, split at the byte 0x1E; each file is written under
// the name the catalogue gives it. A load either raises a RuntimeError and
// leaves the program's rate data as they were, or fills them by the rules:
// rate names 1 to 3 cut to 12 characters, the fuel name to 6, selectedRate 1,
// every cell outside the loaded ranges 0, every number finite. Each piece is
// also read field by field with DataFileReader.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/ascii_text.h"
#include "platform/runtime_error.h"
#include "rates/catalogue_file.h"
#include "rates/data_file_reader.h"
#include "rates/family_check.h"
#include "rates/rate_family_loader.h"

namespace {

using torve::DataFileReader;
using torve::EqualIgnoringCase;
using torve::Program;
using torve::RateData;
using torve::RuntimeError;
using torve::fuzzing::Require;

constexpr char kSeparator = '\x1e';
constexpr int kPieces = 8;
constexpr const char* kCatalogueName = "FILFUZZ.DAT";

// The catalogue, then the files of positions 1 to 7; the last piece keeps any
// further separators.
std::vector<std::string_view> Split(std::string_view input) {
  std::vector<std::string_view> pieces;
  while (static_cast<int>(pieces.size()) < kPieces - 1) {
    const std::size_t separator = input.find(kSeparator);
    if (separator == std::string_view::npos) break;
    pieces.push_back(input.substr(0, separator));
    input.remove_prefix(separator + 1);
  }
  pieces.push_back(input);
  return pieces;
}

// A name that stays in the scratch directory: no directories (a catalogue
// naming a device such as \dev\zero would read for ever), nothing the host
// cannot hold as a file name.
bool StaysInDirectory(std::string_view name) {
  return name.find_first_of(std::string_view("/\\:\0", 4)) == std::string_view::npos;
}
bool CanBeWritten(std::string_view name) {
  return !name.empty() && name.size() <= 200 && name != "." && name != ".." &&
         StaysInDirectory(name) && !EqualIgnoringCase(name, kCatalogueName);
}

// Text fields: each takes at least one byte, the file's end raises 62, and a
// value that holds a separator came from quotes, so it holds no quote.
void ReadAllTexts(std::string_view contents) {
  DataFileReader reader{std::string(contents)};
  std::size_t fields = 0;
  for (;;) {
    std::string value;
    try {
      value = reader.ReadText();
    } catch (const RuntimeError& error) {
      Require(error.number() == torve::kErrorInputPastEnd);
      break;
    }
    ++fields;
    Require(fields <= contents.size());
    Require(value.size() <= contents.size());
    if (value.find_first_of(",\r\n") != std::string::npos) {
      Require(value.find('"') == std::string::npos);
    }
  }
}

// Number fields: a finite value or error 62, never anything else. Each field
// ends at a separator, so there are no more of them than separators + 1.
void ReadAllNumbers(std::string_view contents) {
  DataFileReader reader{std::string(contents)};
  std::size_t fields = 1;
  for (const char c : contents) {
    if (c == ',' || torve::IsBlank(c) || torve::IsLineEnd(c)) ++fields;
  }
  for (std::size_t attempt = 0; attempt <= fields; ++attempt) {
    try {
      Require(std::isfinite(reader.ReadNumber()));
    } catch (const RuntimeError& error) {
      Require(error.number() == torve::kErrorInputPastEnd);
    }
  }
}

// The second text field of a file, as the loader takes a name from it.
std::string SecondText(std::string_view contents, std::size_t skipped) {
  DataFileReader reader{std::string(contents)};
  for (std::size_t i = 0; i < skipped; ++i) reader.SkipText();
  return reader.ReadText();
}

// Values that no file gives, so that a partial load shows.
void FillWithSentinels(Program& program) {
  RateData& rates = program.rates;
  for (auto& byRate : rates.rateTable) {
    for (auto& byBlock : byRate) {
      for (auto& byStep : byBlock) {
        for (double& cell : byStep) cell = -7.25;
      }
    }
  }
  rates.excessReactivePrice.fill(-1.5);
  rates.minBillDemandPrice.fill(-2.5);
  rates.minBillDemandAllowanceKw.fill(-3.5);
  rates.rateScheduleNames.fill("before the load");
  rates.hlfBaseCharge = -4.5;
  rates.hlfDemandPrice = -5.5;
  rates.hlfEnergyPrice = -6.5;
  rates.rateAdjName = "old adjustment";
  rates.rateAdjPercent = -8.5;
  rates.familyFiles.fill("OLD.DAT");
  program.settings.fcrName = "OLDFCR";
  program.settings.fcrRate = -9.5;
  program.inputs.selectedRate = 3;
}

bool SameRates(const RateData& a, const RateData& b) {
  return a.rateTable == b.rateTable && a.excessReactivePrice == b.excessReactivePrice &&
         a.minBillDemandPrice == b.minBillDemandPrice &&
         a.minBillDemandAllowanceKw == b.minBillDemandAllowanceKw &&
         a.rateScheduleNames == b.rateScheduleNames && a.hlfBaseCharge == b.hlfBaseCharge &&
         a.hlfDemandPrice == b.hlfDemandPrice && a.hlfEnergyPrice == b.hlfEnergyPrice &&
         a.rateAdjName == b.rateAdjName && a.rateAdjPercent == b.rateAdjPercent &&
         a.familyFiles == b.familyFiles;
}

void CheckLoaded(const Program& program, const torve::FamilyFiles& names,
                 const std::vector<std::string_view>& pieces, bool eachFileItsOwn) {
  const RateData& rates = program.rates;
  Require(rates.familyFiles[0].empty());
  for (int position = 1; position <= 7; ++position) {
    Require(rates.familyFiles[position] == names[position]);
  }
  Require(program.inputs.selectedRate == 1);
  for (int rate = 1; rate <= 3; ++rate) Require(rates.rateScheduleNames[rate].size() <= 12);
  Require(program.settings.fcrName.size() <= 6);
  Require(rates.rateScheduleNames[0].empty() && rates.rateScheduleNames[5].empty());

  for (int rate = 0; rate <= 4; ++rate) {
    for (int block = 0; block <= 4; ++block) {
      for (int step = 0; step <= 4; ++step) {
        for (int component = 0; component <= 3; ++component) {
          const double cell = rates.Cell(rate, block, step, component);
          const bool loaded = rate >= 1 && rate <= 3 && block >= 1 && step >= 1 && component >= 1;
          Require(std::isfinite(cell));
          if (!loaded) Require(cell == 0);
        }
      }
    }
  }
  for (int rate = 0; rate <= 5; ++rate) {
    const bool loaded = rate >= 1 && rate <= 4;
    for (const double value : {rates.excessReactivePrice[rate], rates.minBillDemandPrice[rate],
                               rates.minBillDemandAllowanceKw[rate]}) {
      Require(std::isfinite(value));
      if (!loaded) Require(value == 0);
    }
  }
  Require(std::isfinite(rates.hlfBaseCharge) && std::isfinite(rates.hlfDemandPrice) &&
          std::isfinite(rates.hlfEnergyPrice) && std::isfinite(rates.rateAdjPercent) &&
          std::isfinite(program.settings.fcrRate));
  if (names[6] == torve::NO_ADJUSTMENT_FILE) {
    Require(rates.rateAdjName == "None" && rates.rateAdjPercent == 0);
  }

  // With seven files of their own, each name came from its own piece.
  if (!eachFileItsOwn) return;
  for (int rate = 1; rate <= 4; ++rate) {
    std::string name = SecondText(pieces[static_cast<std::size_t>(rate)], 1);
    if (rate <= 3 && name.size() > 12) name.resize(12);
    Require(rates.rateScheduleNames[rate] == name);
  }
  std::string fuel = SecondText(pieces[5], 2);
  if (fuel.size() > 6) fuel.resize(6);
  Require(program.settings.fcrName == fuel);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string_view> pieces = Split(input);
  for (const std::string_view piece : pieces) {
    ReadAllTexts(piece);
    ReadAllNumbers(piece);
  }

  const auto& scratch = torve::fuzzing::Scratch();
  scratch.Empty();
  scratch.Write(kCatalogueName, pieces[0]);
  torve::fuzzing::FuzzProgram fuzz(scratch.path());
  Program& program = fuzz.program;

  torve::FamilyFiles names;
  bool catalogueRead = true;
  try {
    names = torve::ReadCatalogue(program.files(), kCatalogueName);
  } catch (const RuntimeError& error) {
    Require(error.number() == torve::kErrorInputPastEnd);
    catalogueRead = false;
  }
  bool eachFileItsOwn = catalogueRead && static_cast<int>(pieces.size()) == kPieces;
  if (catalogueRead) {
    for (int position = 1; position <= 7; ++position) {
      if (!StaysInDirectory(names[position])) return 0;
      for (int other = 1; other < position; ++other) {
        if (EqualIgnoringCase(names[position], names[other])) eachFileItsOwn = false;
      }
      if (!CanBeWritten(names[position])) {
        eachFileItsOwn = false;
      } else if (static_cast<std::size_t>(position) < pieces.size()) {
        scratch.Write(names[position], pieces[static_cast<std::size_t>(position)]);
      }
    }
  }

  // The checker refuses exactly what the loader refuses.
  const torve::FamilyCheck check = torve::CheckRateFamily(fuzz.files, kCatalogueName);
  const bool checkRefuses =
      std::any_of(check.problems.begin(), check.problems.end(),
                  [](const torve::FamilyProblem& problem) { return problem.loaderRefuses; });

  FillWithSentinels(program);
  const RateData ratesBefore = program.rates;
  const torve::ProgramSettings settingsBefore = program.settings;
  const torve::BillInputs inputsBefore = program.inputs;
  try {
    torve::LoadRateFamily(program, kCatalogueName);
  } catch (const RuntimeError&) {
    Require(checkRefuses);
    Require(SameRates(program.rates, ratesBefore));
    Require(program.settings.fcrName == settingsBefore.fcrName);
    Require(program.settings.fcrRate == settingsBefore.fcrRate);
    Require(program.inputs.selectedRate == inputsBefore.selectedRate);
    return 0;
  }
  Require(catalogueRead);
  Require(!checkRefuses);
  CheckLoaded(program, names, pieces, eachFileItsOwn);
  return 0;
}
