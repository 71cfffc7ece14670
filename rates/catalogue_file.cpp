/*
 * Reads a catalogue's names in file order through one field loop; both ReadCatalogue overloads end
 * there with a reader that raises on a bad field.
 */
#include "rates/catalogue_file.h"

namespace torve {

FamilyFiles ReadCatalogueFields(DataFileReader& reader, FamilyFilePositions* positions) {
  FamilyFiles names;
  for (int position = 1; position <= FAMILY_FILE_COUNT; ++position) {
    // A catalogue names files of its own directory only.
    names[position] = reader.ReadFileName();
    // Taken straight after the read, since position() tells only of the latest field.
    if (positions != nullptr) (*positions)[position] = reader.position();
  }
  return names;
}

FamilyFiles ReadCatalogue(const DosFileSystem& files, const std::string& catalogueName) {
  DataFileReader reader(ReadDataFile(files, catalogueName));
  return ReadCatalogueFields(reader);
}

FamilyFiles ReadCatalogue(Program& program, const std::string& catalogueName) {
  return ReadCatalogue(program.files(), catalogueName);
}

}  // namespace torve
