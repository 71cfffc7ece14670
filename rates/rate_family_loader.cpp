/*
 * Builds the rate data of a family from the files its catalogue names. ReadRateFamily passes one
 * FamilyFields through ReadFamilyFileFields for each catalogue position, then cuts the names and
 * joins the adjustments, and LoadRateFamily puts the result into the program. The files are read
 * purely by order: labels are skipped unchecked, so the sequence of read calls is the file layout,
 * and one call added, dropped or moved shifts every later field of that file.
 */
#include "rates/rate_family_loader.h"

#include "platform/runtime_error.h"
#include "rates/catalogue_file.h"
#include "state/constants.h"

namespace torve {

namespace {

constexpr std::size_t kRateNameLength = 12;
constexpr const char* kNoAdjustmentName = "None";
constexpr int kFuelPosition = 5;
constexpr int kFirstAdjustmentPosition = 6;
constexpr int kSecondAdjustmentPosition = 7;

// Record 1 gives the rate's name, record 2 its excess reactive and minimum-bill prices.
void ReadRateHeading(DataFileReader& reader, RateData& rates, int rate) {
  // Each skipped text is a label standing ahead of the values of its record.
  reader.SkipText();
  rates.rateScheduleNames[rate] = reader.ReadText();
  reader.SkipText();
  rates.excessReactivePrice[rate] = reader.ReadNumber();
  rates.minBillDemandPrice[rate] = reader.ReadNumber();
  rates.minBillDemandAllowanceKw[rate] = reader.ReadNumber();
}

void ReadRateFile(DataFileReader& reader, RateData& rates, int rate) {
  ReadRateHeading(reader, rates, rate);
  // Each block is one label followed by its steps, with the component changing fastest: all
  // components of step 1 come before those of step 2.
  for (int block = 1; block <= 4; ++block) {
    reader.SkipText();
    for (int step = 1; step <= 4; ++step) {
      for (int component = COMPONENT_FIXED; component <= COMPONENT_ENERGY_PRICE; ++component) {
        rates.Cell(rate, block, step, component) = reader.ReadNumber();
      }
    }
  }
}

void ReadHlfFile(DataFileReader& reader, RateData& rates) {
  ReadRateHeading(reader, rates, RATE_HLF);
  reader.SkipText();
  rates.hlfBaseCharge = reader.ReadNumber();
  rates.hlfDemandPrice = reader.ReadNumber();
  rates.hlfEnergyPrice = reader.ReadNumber();
}

// The fuel file and the adjustment files share one shape: two labels, the
// name, a label, the number (a rate or a percentage).
// The fuel file's number is a price, never below 0.
void ReadNamedValueFile(DataFileReader& reader, std::string& name, double& value,
                        bool price = false) {
  reader.SkipText();
  reader.SkipText();
  name = reader.ReadText();
  reader.SkipText();
  value = price ? reader.ReadNumberNotBelowZero() : reader.ReadNumber();
}

}  // namespace

void ReadFamilyFileFields(int position, DataFileReader& reader, FamilyFields& fields) {
  // The position serves directly as the rate number, so the catalogue order and the RATE_
  // constants must agree.
  if (position >= RATE_SMALL && position <= RATE_LARGE) {
    ReadRateFile(reader, fields.rates, position);
  } else if (position == RATE_HLF) {
    ReadHlfFile(reader, fields.rates);
  } else if (position == kFuelPosition) {
    ReadNamedValueFile(reader, fields.fuelName, fields.fuelRate, true);
  } else {
    // Positions 6 and 7 become indexes 0 and 1. The arrays hold two entries, so a position outside
    // 1 to 7 must not get here.
    const int index = position - kFirstAdjustmentPosition;
    ReadNamedValueFile(reader, fields.adjustmentNames[index], fields.adjustmentPercents[index]);
  }
}

LoadedFamily ReadRateFamily(const DosFileSystem& files, const std::string& catalogueName) {
  FamilyFields fields;
  // A damaged file's error names it.
  const auto naming = [&files](std::string_view name, auto read) {
    // Wraps the reading of one file, so that an error from opening it and one from a bad field
    // both carry its full path.
    try {
      read();
    } catch (const RuntimeError& error) {
      throw error.WithFile(files.FullPath(name));
    }
  };
  naming(catalogueName, [&] { fields.rates.familyFiles = ReadCatalogue(files, catalogueName); });
  // A copy, because fields.rates is moved away below while the names are still needed to choose
  // the adjustment.
  const FamilyFiles names = fields.rates.familyFiles;
  for (int position = 1; position <= FAMILY_FILE_COUNT; ++position) {
    naming(names[position], [&] {
      DataFileReader reader(ReadDataFile(files, names[position]));
      ReadFamilyFileFields(position, reader, fields);
    });
  }

  LoadedFamily family;
  family.rates = std::move(fields.rates);
  RateData& rates = family.rates;
  for (int rate = RATE_SMALL; rate <= RATE_LARGE; ++rate) {
    // Shorter names are left as they are; resize would otherwise pad them with NUL characters.
    if (rates.rateScheduleNames[rate].size() > kRateNameLength) {
      rates.rateScheduleNames[rate].resize(kRateNameLength);
    }
  }
  // These still hold their values, as only the rates member of fields has been moved from.
  const std::string* adjustmentNames = fields.adjustmentNames;
  const double* adjustmentPercents = fields.adjustmentPercents;
  // Position 6 is tested first: with RA-0.DAT there, the result is "None" and 0 whatever position
  // 7 names.
  if (names[kFirstAdjustmentPosition] == NO_ADJUSTMENT_FILE) {
    rates.rateAdjName = kNoAdjustmentName;
    rates.rateAdjPercent = 0;
  } else if (names[kSecondAdjustmentPosition] == NO_ADJUSTMENT_FILE) {
    rates.rateAdjName = adjustmentNames[0];
    rates.rateAdjPercent = adjustmentPercents[0];
  } else {
    // Percentages add up and do not compound: 2.5 and -1 give 1.5, under both names joined by a
    // comma. The sum is rounded to double once, at the end.
    rates.rateAdjName = adjustmentNames[0] + ", " + adjustmentNames[1];
    rates.rateAdjPercent = static_cast<double>(static_cast<long double>(adjustmentPercents[0]) +
                                               static_cast<long double>(adjustmentPercents[1]));
  }
  family.fcrName = std::move(fields.fuelName);
  if (family.fcrName.size() > FCR_NAME_LENGTH) family.fcrName.resize(FCR_NAME_LENGTH);
  family.fcrRate = fields.fuelRate;
  return family;
}

void LoadRateFamily(Program& program, const std::string& catalogueName) {
  // Everything is read into locals first, so a file that fails part-way leaves
  // the program's rate data as they were.
  LoadedFamily family = ReadRateFamily(program.files(), catalogueName);
  program.rates = std::move(family.rates);
  program.settings.fcrName = std::move(family.fcrName);
  program.settings.fcrRate = family.fcrRate;
  // A rate selected under the previous family does not carry over.
  program.inputs.selectedRate = RATE_SMALL;
}

}  // namespace torve
