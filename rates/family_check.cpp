/*
 * Checks rate families without stopping at the first problem. CheckRateFamily reads the catalogue
 * through a diagnosing reader and goes on to the named files only when all seven names are there.
 * Each file then runs through ReadFamilyFileFields, the layout the loader uses too; the values it
 * fills in are not looked at, only the diagnosis of its reader. ReadOrNote notes files that cannot
 * be read and AddDiagnosis the fields, both into the one problem list of the FamilyCheck.
 */
#include "rates/family_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

#include "platform/runtime_error.h"
#include "rates/catalogue_file.h"
#include "rates/data_file_reader.h"
#include "rates/rate_family_loader.h"

namespace torve {

namespace {

// The largest factor a value of the files meets in a bill: an energy of the
// worksheet's 8 digits, times a tax percentage of its 6, times 100 for the cents.
constexpr double kLargestBillFactor = 1e16;
// About 1.8e292: a price of 1E300 is a finite number to the reader and is still reported.
constexpr double kLargestUsableValue = std::numeric_limits<double>::max() / kLargestBillFactor;

std::string ReadFailureText(int errorNumber) {
  switch (errorNumber) {
    case kErrorFileNotFound:
      return "there is no such file";
    case kErrorPathNotFound:
      return "the path does not exist";
    case kErrorBadFileName:
    case kErrorBadFileNameOrNumber:
      return "that is not a valid file name";
    case kErrorPermissionDenied:
      return "permission denied";
    case kErrorPathFileAccess:
      return "it is not a plain file";
    // Only errors of ReadDataFile come here, not those of field reads, so this number speaks of
    // the file's size and not of a missing field.
    case kErrorInputPastEnd:
      return "it is larger than a data file can be (" +
             std::to_string(DosFileSystem::kMaxReadFileBytes >> 20) + " MiB)";
    default:
      return "it cannot be read (error " + std::to_string(errorNumber) + ")";
  }
}

std::string ShortestText(double value) {
  // The shortest form of a double that reads back as the same value takes at most 24 characters,
  // so the buffer suffices and the result's error code is not tested.
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string FieldProblemText(const DataFileProblem& problem) {
  if (!problem.fileEnded) {
    return problem.expected + " was expected, found '" + problem.found + "'";
  }
  std::string text = "the file ends where " + problem.expected + " was expected";
  // The count includes the field already named, so 1 adds nothing to the text.
  if (problem.missingFields > 1) {
    text += "; " + std::to_string(problem.missingFields) + " fields are missing";
  }
  return text;
}

// The problems of one file read through a diagnosing reader.
void AddDiagnosis(const std::string& file, const DataFileDiagnosis& diagnosis,
                  std::vector<FamilyProblem>& problems) {
  for (const DataFileProblem& problem : diagnosis.problems) {
    problems.push_back(FamilyProblem{file, problem.position.line, problem.position.field,
                                     FieldProblemText(problem)});
  }
  // These numbers were read without a problem, so they leave the diagnosis sound but not the
  // FamilyCheck. They follow the refused fields in the list, which is therefore not in order of
  // place throughout.
  for (const auto& [position, value] : diagnosis.numbers) {
    if (std::fabs(value) > kLargestUsableValue) {
      problems.push_back(FamilyProblem{
          file, position.line, position.field,
          ShortestText(value) + " is too large: a bill with it would not be a finite number",
          false});
    }
  }
}

// The contents of a file, or nothing with the problem noted at the place that names it.
std::optional<std::string> ReadOrNote(const DosFileSystem& files, const std::string& name,
                                      FamilyProblem namedAt, std::vector<FamilyProblem>& problems) {
  try {
    return ReadDataFile(files, name);
  } catch (const RuntimeError& error) {
    // namedAt arrives with the start of the message, which may be empty, and the reason is
    // appended to it.
    namedAt.message += ReadFailureText(error.number());
    problems.push_back(std::move(namedAt));
    return std::nullopt;
  }
}

}  // namespace

std::string ProblemText(const FamilyProblem& problem) {
  std::string text = problem.file;
  if (problem.line > 0) {
    text += " line " + std::to_string(problem.line) + ", field " + std::to_string(problem.field);
  }
  return text + ": " + problem.message;
}

FamilyCheck CheckRateFamily(const DosFileSystem& files, const std::string& catalogueName) {
  FamilyCheck check{catalogueName, {}};
  std::optional<std::string> catalogue =
      ReadOrNote(files, catalogueName, FamilyProblem{catalogueName, 0, 0, ""}, check.problems);
  if (!catalogue) return check;
  DataFileDiagnosis catalogueDiagnosis;
  DataFileReader catalogueReader(std::move(*catalogue), catalogueDiagnosis);
  FamilyFilePositions namedAt;
  const FamilyFiles names = ReadCatalogueFields(catalogueReader, &namedAt);
  AddDiagnosis(catalogueName, catalogueDiagnosis, check.problems);
  // A text field fails only when the file has ended, so an unsound catalogue lacks names, and the
  // loop below would look for files with empty names.
  if (!catalogueDiagnosis.sound()) return check;

  FamilyFields fields;
  for (int position = 1; position <= FAMILY_FILE_COUNT; ++position) {
    const std::string& name = names[position];
    const FieldPosition at = namedAt[position];
    // An unreadable file is reported at the catalogue field that names it, while problems inside a
    // file carry that file's own name and places.
    std::optional<std::string> contents = ReadOrNote(
        files, name, FamilyProblem{catalogueName, at.line, at.field, name + " cannot be read: "},
        check.problems);
    // The other files are still checked, so one missing file hides nothing about the rest.
    if (!contents) continue;
    DataFileDiagnosis diagnosis;
    DataFileReader reader(std::move(*contents), diagnosis);
    ReadFamilyFileFields(position, reader, fields);
    AddDiagnosis(name, diagnosis, check.problems);
  }
  return check;
}

std::vector<FamilyCheck> CheckRateFamilies(const DosFileSystem& files) {
  std::vector<std::string> catalogues = files.FindMatchingFiles(CATALOGUE_PATTERN);
  // The comparison goes character by character, so FIL10.DAT comes before FIL2.DAT.
  std::sort(catalogues.begin(), catalogues.end());
  std::vector<FamilyCheck> checks;
  for (const std::string& catalogue : catalogues)
    checks.push_back(CheckRateFamily(files, catalogue));
  return checks;
}

}  // namespace torve
