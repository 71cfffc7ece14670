#pragma once

#include <string>
#include <vector>

#include "platform/dos_files.h"

namespace torve {

// A thing in a family's files that the loader refuses, or a value no bill can use.
struct FamilyProblem {
  std::string file;
  int line = 0;  // 0: the file as a whole
  int field = 0;
  std::string message;
  // False for a value the loader takes but no bill can use.
  bool loaderRefuses = true;
};

// "ZRM.DAT line 7, field 3: a number was expected, found 'abc'".
std::string ProblemText(const FamilyProblem& problem);

// The verdict on one catalogue and the files it names.
struct FamilyCheck {
  std::string catalogue;
  std::vector<FamilyProblem> problems;
  bool sound() const { return problems.empty(); }
};

// Reads a catalogue and its seven files as the loader does, but on past the
// first problem: every field the loader would refuse is reported with its
// place, and so is every number too large for a bill to stay finite.
FamilyCheck CheckRateFamily(const DosFileSystem& files, const std::string& catalogueName);

// Checks every catalogue of the directory, in the order the family menu lists them.
std::vector<FamilyCheck> CheckRateFamilies(const DosFileSystem& files);

}  // namespace torve
