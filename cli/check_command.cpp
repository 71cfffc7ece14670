/*
 * Checks the rate families of a data directory and reports what is wrong with them, as text or
 * JSON. RunCheck settles which directory is meant, gets one FamilyCheck per catalogue, hands the
 * list to one of two writers and derives the exit status from the same list. Problems found in the
 * files are therefore results on out, while a directory that cannot be used or holds no catalogue
 * is raised as an exception for CommandLine::Run to report.
 */
#include <CLI/CLI.hpp>
#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>

#include "cli/bill_request.h"
#include "cli/command_line.h"
#include "cli/help_formatter.h"
#include "cli/output_format.h"
#include "cli/subcommands.h"
#include "platform/cp437.h"
#include "platform/dos_files.h"
#include "platform/visible_text.h"
#include "rates/catalogue_file.h"
#include "rates/family_check.h"

namespace torve::cli {

namespace {

constexpr const char* kSound = ": sound";

// The argument and the option are kept apart so that RunCheck can tell when both were given and
// differ.
struct CheckOptions {
  std::string directoryArgument;
  std::string directoryOption;
  OutputFormat format = OutputFormat::kText;
};

// True for an empty list as well; RunCheck refuses an empty list before asking.
bool AllSound(const std::vector<FamilyCheck>& checks) {
  return std::all_of(checks.begin(), checks.end(),
                     [](const FamilyCheck& check) { return check.sound(); });
}

// Every problem on a line of its own, then one verdict line per catalogue; a
// file two catalogues name is reported once.
void WriteCheckText(const std::vector<FamilyCheck>& checks, std::ostream& out) {
  std::vector<std::string> reported;
  for (const FamilyCheck& check : checks) {
    for (const FamilyProblem& problem : check.problems) {
      const std::string text = VisiblyEscaped(ProblemText(problem));
      // Compares the finished line, so a repeat within one catalogue is dropped too.
      if (std::find(reported.begin(), reported.end(), text) != reported.end()) continue;
      reported.push_back(text);
      out << text << "\n";
    }
  }
  for (const FamilyCheck& check : checks) {
    if (check.sound()) {
      out << VisiblyEscaped(check.catalogue) << kSound << "\n";
    } else {
      // Counts the catalogue's own problems, including those printed once for several: two
      // catalogues sharing a file with one problem give one problem line and two verdicts of "1
      // problem".
      const std::size_t count = check.problems.size();
      out << VisiblyEscaped(check.catalogue) << ": " << count
          << (count == 1 ? " problem" : " problems") << "\n";
    }
  }
}

// One object per catalogue, every problem of its own files with its place;
// the data files' texts in UTF-8.
void WriteCheckJson(const std::vector<FamilyCheck>& checks, std::ostream& out) {
  nlohmann::ordered_json families = nlohmann::ordered_json::array();
  for (const FamilyCheck& check : checks) {
    // Nothing is dropped as a repeat here: a shared file's problem is listed under each catalogue
    // that has it.
    nlohmann::ordered_json problems = nlohmann::ordered_json::array();
    for (const FamilyProblem& problem : check.problems) {
      problems.push_back({{"file", Cp437ToUtf8(problem.file)},
                          {"line", problem.line},
                          {"field", problem.field},
                          {"message", Cp437ToUtf8(problem.message)},
                          {"loader_refuses", problem.loaderRefuses}});
    }
    families.push_back({{"catalogue", Cp437ToUtf8(check.catalogue)},
                        {"sound", check.sound()},
                        {"problems", std::move(problems)}});
  }
  const nlohmann::ordered_json document = {
      {"schema_version", 1}, {"sound", AllSound(checks)}, {"families", std::move(families)}};
  // The replace handler writes a replacement character for bytes that are not UTF-8; the default
  // one would throw and no report would come out.
  out << document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << "\n";
}

int RunCheck(const CheckOptions& options, CommandLine& commandLine) {
  // Giving the same directory twice is accepted, but the texts are compared as typed: "data" and
  // "data/" count as two.
  if (!options.directoryArgument.empty() && !options.directoryOption.empty() &&
      options.directoryArgument != options.directoryOption) {
    throw UsageError("DIR and --dir name two directories; give one");
  }
  // An empty text counts as not given. When both are given they are equal by now, so the order of
  // this choice does not matter.
  const std::string directory = !options.directoryOption.empty()     ? options.directoryOption
                                : !options.directoryArgument.empty() ? options.directoryArgument
                                                                     : ".";
  RequireDataDirectory(directory);
  const std::vector<FamilyCheck> checks = CheckRateFamilies(DosFileSystem(directory));
  if (checks.empty()) {
    // An empty list can also mean that the directory could not be read. This raises that reason
    // first, so the message about missing catalogues appears only for a directory that was listed.
    RequireListable(DosFileSystem(directory));
    throw FailureError(NoCataloguesMessage(directory));
  }
  if (options.format == OutputFormat::kJson) {
    WriteCheckJson(checks, commandLine.out);
  } else {
    WriteCheckText(checks, commandLine.out);
  }
  // Unsound families share the status of an I/O failure, but without an exception, so no message
  // is added on err.
  return AllSound(checks) ? EXIT_DONE : EXIT_FAILURE_IO;
}

}  // namespace

void AddCheckCommand(CLI::App& torve, CommandLine& commandLine) {
  auto options = std::make_shared<CheckOptions>();
  CLI::App* check = torve.add_subcommand(
      "check",
      "Reads every catalogue FIL*.DAT in DIR and the files each names; reports every problem "
      "with its file, line and field. Exit status 0 when every family is sound, 1 otherwise");
  check->footer(ExamplesFooter({"torve check data", "torve check --dir data --format json"}));
  check->add_option("DIR", options->directoryArgument,
                    "Directory of the data files (default the current one)");
  check->add_option("--dir", options->directoryOption, "The same as DIR");
  AddFormatOption(*check, options->format, {OutputFormat::kText, OutputFormat::kJson});
  check->callback([options, &commandLine] {
    commandLine.Run("check", [&] { return RunCheck(*options, commandLine); });
  });
}

}  // namespace torve::cli
