#pragma once

#include <string>

#include "platform/dos_files.h"
#include "rates/data_file_reader.h"
#include "state/program.h"

namespace torve {

// What a family's files give: the rate data and the fuel cost recovery settings.
struct LoadedFamily {
  RateData rates;
  std::string fcrName;
  double fcrRate = 0;
};

// The fields of one data file of a family as they are read, before the
// adjustments are joined and the names cut.
struct FamilyFields {
  RateData rates;
  std::string fuelName;
  double fuelRate = 0;
  std::string adjustmentNames[2];
  double adjustmentPercents[2] = {0, 0};
};

// Reads the fields of the file at catalogue position 1 to 7 into fields: the
// one description of each file's layout, shared by the loader and the checker.
void ReadFamilyFileFields(int position, DataFileReader& reader, FamilyFields& fields);

// Reads the catalogue file and the seven files it names. A failure raises its
// RuntimeError.
LoadedFamily ReadRateFamily(const DosFileSystem& files, const std::string& catalogueName);

// Reads the catalogue file and the seven files it names into the rate data,
// the fuel cost recovery settings and selectedRate = 1. A failure raises its
// RuntimeError and leaves the rate data as they were.
void LoadRateFamily(Program& program, const std::string& catalogueName);

}  // namespace torve
