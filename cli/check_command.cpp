#include <CLI/CLI.hpp>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "cli/command_line.h"
#include "cli/subcommands.h"
#include "platform/dos_files.h"
#include "rates/catalogue_file.h"
#include "rates/family_check.h"

namespace torve::cli {

namespace {

constexpr const char* kSound = ": sound";

// Every problem on a line of its own, then one verdict line per catalogue; a
// file two catalogues name is reported once.
int RunCheck(const std::string& directory, CommandLine& commandLine) {
  std::error_code error;
  if (!std::filesystem::is_directory(directory, error)) {
    throw FailureError(directory + " is not a directory");
  }
  const std::vector<FamilyCheck> checks = CheckRateFamilies(DosFileSystem(directory));
  if (checks.empty()) {
    RequireListable(DosFileSystem(directory));
    throw FailureError("no " + std::string(CATALOGUE_PATTERN) + " files found in " + directory);
  }
  std::vector<std::string> reported;
  bool sound = true;
  for (const FamilyCheck& check : checks) {
    for (const FamilyProblem& problem : check.problems) {
      const std::string text = ProblemText(problem);
      if (std::find(reported.begin(), reported.end(), text) != reported.end()) continue;
      reported.push_back(text);
      commandLine.out << text << "\n";
    }
  }
  for (const FamilyCheck& check : checks) {
    if (check.sound()) {
      commandLine.out << check.catalogue << kSound << "\n";
    } else {
      sound = false;
      const std::size_t count = check.problems.size();
      commandLine.out << check.catalogue << ": " << count << (count == 1 ? " problem" : " problems")
                      << "\n";
    }
  }
  return sound ? EXIT_DONE : EXIT_FAILURE_IO;
}

}  // namespace

void AddCheckCommand(CLI::App& torve, CommandLine& commandLine) {
  auto directory = std::make_shared<std::string>(".");
  CLI::App* check = torve.add_subcommand(
      "check",
      "Reads every catalogue FIL*.DAT in DIR and the files each names; reports every problem "
      "with its file, line and field. Exit status 0 when every family is sound, 1 otherwise");
  check->add_option("DIR", *directory, "Directory of the data files")->capture_default_str();
  check->callback([directory, &commandLine] {
    commandLine.Run("check", [&] { return RunCheck(*directory, commandLine); });
  });
}

}  // namespace torve::cli
