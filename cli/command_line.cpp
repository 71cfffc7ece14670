#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <array>
#include <iostream>
#include <new>

#include "cli/subcommands.h"
#include "pictures/picture_module.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "platform/shared_library.h"
#include "state/working_state.h"

namespace torve::cli {

namespace {

using AddCommand = void (*)(CLI::App&, CommandLine&);
constexpr std::array<AddCommand, 9> kSubcommands = {
    AddQuoteCommand,     AddCompareCommand, AddCurveCommand,  AddBatchCommand, AddCheckCommand,
    AddBreakEvenCommand, AddWhatIfCommand,  AddImpactCommand, AddMeterCommand,
};

struct ErrorText {
  int number;
  const char* text;
};
// The run-time errors a subcommand can meet, as a message says them.
constexpr ErrorText kErrorTexts[] = {
    {kErrorOutOfData, "a data file is damaged or incomplete"},
    {kErrorInputPastEnd, "a data file is damaged or incomplete"},
    {kErrorOverflow, "a number is too large for the calculation"},
    {kErrorOutOfMemory, "not enough memory"},
    {kErrorFileNotFound, "a file was not found"},
    {kErrorBadFileName, "bad file name"},
    {kErrorBadFileNameOrNumber, "bad file name"},
    {kErrorDiskFull, "disk full"},
    {kErrorDeviceTimeout, "device timeout: nothing opened it for reading in time"},
    {kErrorTooManyFiles, "too many files"},
    {kErrorPermissionDenied, "permission denied"},
    {kErrorDiskNotReady, "disk not ready"},
    {kErrorDiskMediaError, "disk media error"},
    {kErrorPathFileAccess, "path/file access error"},
    {kErrorPathNotFound, "path not found"},
};

}  // namespace

std::string ErrorMessage(int number) {
  for (const ErrorText& text : kErrorTexts) {
    if (text.number == number) return text.text;
  }
  return "run-time error " + std::to_string(number);
}

void RequireListable(const DosFileSystem& files) {
  const std::string problem = files.ListingProblem();
  if (!problem.empty()) {
    throw FailureError(files.directory().string() + ": the directory cannot be listed: " + problem);
  }
}

std::string VersionText() {
  return WorkingState{}.versionText;
}

void CommandLine::Run(const char* subcommand, const std::function<int()>& work) {
  const std::string prefix = std::string("torve ") + subcommand + ": ";
  try {
    status = work();
  } catch (const UsageError& error) {
    err << prefix << error.what() << "\n";
    status = EXIT_BAD_USAGE;
  } catch (const FailureError& error) {
    err << prefix << error.what() << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const RuntimeError& error) {
    const std::string file = error.file().empty() ? "" : error.file() + ": ";
    err << prefix << file << ErrorMessage(error.number()) << "\n";
    // An overflow comes of the numbers asked for; everything else of files.
    status = error.number() == kErrorOverflow ? EXIT_BAD_USAGE : EXIT_FAILURE_IO;
  } catch (const std::bad_alloc&) {
    err << prefix << ErrorMessage(kErrorOutOfMemory) << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const LibraryMissing& error) {
    // Pictures and PDF documents without the pictures module.
    err << prefix << error.what() << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const PictureFailure& error) {
    // A picture cairo could not draw: one too large for the memory left.
    err << prefix << error.what() << "\n";
    status = EXIT_FAILURE_IO;
  }
}

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                   std::ostream& err, std::initializer_list<AddSubcommand> more) {
  CLI::App torve{
      "The ZR Family Calculator: one month's electricity bill under a rate family.\n"
      "Without arguments torve runs the worksheet in the terminal.",
      "torve"};
  torve.set_version_flag("--version", "torve " + VersionText());
  torve.require_subcommand(1);
  CommandLine commandLine{in, out, err};
  for (const AddCommand add : kSubcommands) add(torve, commandLine);
  for (const AddSubcommand add : more) add(torve, commandLine);
  int status = EXIT_DONE;
  try {
    torve.parse(argc, argv);
    status = commandLine.status;
  } catch (const CLI::ParseError& error) {
    const int shown = torve.exit(error, out, err);
    status = shown == static_cast<int>(CLI::ExitCodes::Success) ? EXIT_DONE : EXIT_BAD_USAGE;
  }
  // Whatever went to stdout (results, --help, --version) must have arrived.
  out.flush();
  // A failure already reported has its own message.
  if (!out && status != EXIT_FAILURE_IO) err << "torve: the output cannot be written\n";
  err.flush();
  if ((!out || !err) && (status == EXIT_DONE || status == EXIT_SOME_ROWS_REFUSED)) {
    status = EXIT_FAILURE_IO;
  }
  return status;
}

}  // namespace torve::cli
