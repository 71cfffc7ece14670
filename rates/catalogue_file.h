#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/dos_files.h"
#include "rates/data_file_reader.h"
#include "state/program.h"

namespace torve {

// The catalogue files of the rate families in a directory.
inline constexpr std::string_view CATALOGUE_PATTERN = "FIL*.DAT";
// The catalogue name that stands for no rate adjustment in position 6 or 7.
inline constexpr std::string_view NO_ADJUSTMENT_FILE = "RA-0.DAT";
inline constexpr int FAMILY_FILE_COUNT = 7;

// The seven file names of a catalogue, in positions 1 to 7 (0 stays empty).
using FamilyFiles = std::array<std::string, FAMILY_FILE_COUNT + 1>;

// Where each name stands in its catalogue.
using FamilyFilePositions = std::array<FieldPosition, FAMILY_FILE_COUNT + 1>;

// Reads the seven text fields of a catalogue, noting where each stands when asked.
FamilyFiles ReadCatalogueFields(DataFileReader& reader, FamilyFilePositions* positions = nullptr);
FamilyFiles ReadCatalogue(const DosFileSystem& files, const std::string& catalogueName);
FamilyFiles ReadCatalogue(Program& program, const std::string& catalogueName);

}  // namespace torve
