#include "rates/catalogue_file.h"

#include "rates/data_file_reader.h"

namespace torve {

FamilyFiles ReadCatalogue(Program& program, const std::string& catalogueName) {
  DataFileReader reader(program.files().ReadFile(catalogueName));
  FamilyFiles names;
  for (int position = 1; position <= FAMILY_FILE_COUNT; ++position) {
    names[position] = reader.ReadText();
  }
  return names;
}

}  // namespace torve
