#include "rates/rate_family_loader.h"

#include "rates/catalogue_file.h"
#include "rates/data_file_reader.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::size_t RATE_NAME_LENGTH = 12;
constexpr const char* NO_ADJUSTMENT_NAME = "None";

struct NamedValue {
  std::string name;
  double value = 0;
};

// Record 1 gives the rate's name, record 2 its excess reactive and minimum-bill prices.
void ReadRateHeading(DataFileReader& reader, RateData& rates, int rate) {
  reader.SkipText();
  rates.rateScheduleNames[rate] = reader.ReadText();
  reader.SkipText();
  rates.excessReactivePrice[rate] = reader.ReadNumber();
  rates.minBillDemandPrice[rate] = reader.ReadNumber();
  rates.minBillDemandAllowanceKw[rate] = reader.ReadNumber();
}

void ReadRateFile(Program& program, const std::string& name, RateData& rates, int rate) {
  DataFileReader reader(program.files().ReadFile(name));
  ReadRateHeading(reader, rates, rate);
  for (int block = 1; block <= 4; ++block) {
    reader.SkipText();
    for (int step = 1; step <= 4; ++step) {
      for (int component = 1; component <= 3; ++component) {
        rates.Cell(rate, block, step, component) = reader.ReadNumber();
      }
    }
  }
  if (rates.rateScheduleNames[rate].size() > RATE_NAME_LENGTH) {
    rates.rateScheduleNames[rate].resize(RATE_NAME_LENGTH);
  }
}

void ReadHlfFile(Program& program, const std::string& name, RateData& rates) {
  DataFileReader reader(program.files().ReadFile(name));
  ReadRateHeading(reader, rates, RATE_HLF);
  reader.SkipText();
  rates.hlfBaseCharge = reader.ReadNumber();
  rates.hlfDemandPrice = reader.ReadNumber();
  rates.hlfEnergyPrice = reader.ReadNumber();
}

// The fuel file and the adjustment files share one shape: two labels, the
// name, a label, the number (a rate or a percentage).
NamedValue ReadNamedValueFile(Program& program, const std::string& name) {
  DataFileReader reader(program.files().ReadFile(name));
  NamedValue result;
  reader.SkipText();
  reader.SkipText();
  result.name = reader.ReadText();
  reader.SkipText();
  result.value = reader.ReadNumber();
  return result;
}

}  // namespace

void LoadRateFamily(Program& program, const std::string& catalogueName) {
  // Everything is read into locals first, so a file that fails part-way leaves
  // the program's rate data as they were.
  RateData rates;
  rates.familyFiles = ReadCatalogue(program, catalogueName);
  const FamilyFiles& files = rates.familyFiles;

  for (int rate = RATE_SMALL; rate <= RATE_LARGE; ++rate) {
    ReadRateFile(program, files[rate], rates, rate);
  }
  ReadHlfFile(program, files[RATE_HLF], rates);
  NamedValue fuel = ReadNamedValueFile(program, files[5]);
  const NamedValue first = ReadNamedValueFile(program, files[6]);
  const NamedValue second = ReadNamedValueFile(program, files[7]);

  if (files[6] == NO_ADJUSTMENT_FILE) {
    rates.rateAdjName = NO_ADJUSTMENT_NAME;
    rates.rateAdjPercent = 0;
  } else if (files[7] == NO_ADJUSTMENT_FILE) {
    rates.rateAdjName = first.name;
    rates.rateAdjPercent = first.value;
  } else {
    rates.rateAdjName = first.name + ", " + second.name;
    rates.rateAdjPercent = static_cast<double>(static_cast<long double>(first.value) +
                                               static_cast<long double>(second.value));
  }
  if (fuel.name.size() > FCR_NAME_LENGTH) fuel.name.resize(FCR_NAME_LENGTH);

  program.rates = std::move(rates);
  program.settings.fcrName = std::move(fuel.name);
  program.settings.fcrRate = fuel.value;
  program.inputs.selectedRate = RATE_SMALL;
}

}  // namespace torve
