/*
 * Turns an argument list into one subcommand run and one exit status. RunCommandLine builds the
 * CLI11 app, and parsing calls the callback of the subcommand named. That callback goes through
 * CommandLine::Run, which turns the exceptions it knows into a message on err and leaves the
 * status in the shared CommandLine. RunCommandLine then reads this status, or explains a parse
 * error with a suggestion for a mistyped name, and checks that the output arrived. TorveManPage
 * builds the same app but never parses, so no subcommand runs.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "cli/help_formatter.h"
#include "cli/man_page.h"
#include "cli/subcommands.h"
#include "cli/suggestion.h"
#include "pictures/picture_module.h"
#include "platform/dos_files.h"
#include "platform/runtime_error.h"
#include "platform/shared_library.h"
#include "platform/visible_text.h"
#include "state/working_state.h"

namespace torve::cli {

namespace {

using AddCommand = void (*)(CLI::App&, CommandLine&);
// Registered in this order. The size has to match the list: with fewer entries than the size, the
// rest would be null pointers that BuildTorve calls.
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

// A number without an entry still gives a message: 200, if not listed, would read "run-time error
// 200".
std::string ErrorMessage(int number) {
  for (const ErrorText& text : kErrorTexts) {
    if (text.number == number) return text.text;
  }
  return "run-time error " + std::to_string(number);
}

namespace {

// The names a subcommand's options are typed with: --long and -s.
std::vector<std::string> OptionNames(const CLI::App& command) {
  // CLI11 stores names without their dashes; they are put back so the names compare directly with
  // what was typed.
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

std::vector<std::string> SubcommandNames(const CLI::App& torve) {
  std::vector<std::string> names;
  // The empty filter asks CLI11 for all registered subcommands; a call without an argument would
  // give only those parsed.
  for (const CLI::App* command : torve.get_subcommands({})) names.push_back(command->get_name());
  return names;
}

// The subcommand the arguments name, if they name one.
CLI::App* NamedSubcommand(CLI::App& torve, int argc, const char* const* argv) {
  // Looks at the first argument alone, so an option typed before the subcommand means that none is
  // named.
  if (argc < 2) return nullptr;
  try {
    return torve.get_subcommand(argv[1]);
  } catch (const CLI::OptionNotFound&) {
    // CLI11 throws for an unknown name; here that is an ordinary answer.
    return nullptr;
  }
}

// The first argument after the subcommand that looks like an option and is
// none of its options.
std::optional<std::string> UnknownOption(const CLI::App& command, int argc,
                                         const char* const* argv) {
  const std::vector<std::string> names = OptionNames(command);
  for (int i = 2; i < argc; ++i) {
    const std::string_view argument = argv[i];
    // Whatever follows "--" is a plain argument, even with a dash in front.
    if (argument == "--") break;
    if (argument.size() < 2 || argument[0] != '-' || argument == "-") continue;
    // A dash followed by a digit, as in -5, is a negative number given as a value.
    if (argument[1] != '-' && std::isdigit(static_cast<unsigned char>(argument[1]))) continue;
    // Cuts off an attached value: "--dir=data" is looked up as "--dir". Without "=", find returns
    // npos and the whole argument is kept.
    const std::string name(argument.substr(0, argument.find('=')));
    // Only "-x" and "--name" forms are looked up; a longer text behind a single dash, such as
    // "-abc", passes as known.
    const bool known = name.size() == 2 || name[1] == '-'
                           ? std::find(names.begin(), names.end(), name) != names.end()
                           : true;  // a cluster of short options is CLI11's to read
    if (!known) return name;
  }
  return std::nullopt;
}

// The message of a parse error, prefixed with the subcommand's name and
// ended with where to read more.
std::string ParseErrorMessage(const CLI::ParseError& error, CLI::App& torve, int argc,
                              const char* const* argv) {
  CLI::App* command = NamedSubcommand(torve, argc, argv);
  if (command == nullptr) {
    // An empty first argument also lands here, its first character being NUL, and is reported as
    // an unknown subcommand.
    if (argc >= 2 && argv[1][0] != '-') {
      return "torve: unknown subcommand " + VisiblyEscaped(argv[1]) +
             DidYouMean(argv[1], SubcommandNames(torve)) +
             "\nRun 'torve --help' for the subcommands.\n";
    }
    return "torve: " + VisiblyEscaped(error.what()) +
           "\nRun 'torve --help' for more information.\n";
  }
  const std::string name = command->get_name();
  std::string message = "torve " + name + ": ";
  const std::optional<std::string> unknown = UnknownOption(*command, argc, argv);
  // An unknown option is named ahead of whatever CLI11 objected to, because a suggestion can go
  // with it. Other parse errors, such as a missing required option, keep CLI11's text.
  if (unknown) {
    message +=
        "unknown option " + VisiblyEscaped(*unknown) + DidYouMean(*unknown, OptionNames(*command));
  } else {
    message += VisiblyEscaped(error.what());
  }
  return message + "\nRun 'torve " + name + " --help' for its options.\n";
}

// torve help [SUBCOMMAND]: the help text of torve or of the subcommand.
void AddHelpCommand(CLI::App& torve, CommandLine& commandLine) {
  auto topic = std::make_shared<std::string>();
  CLI::App* help = torve.add_subcommand("help", "This help, or the help of one subcommand");
  help->add_option("SUBCOMMAND", *topic, "The subcommand to describe");
  help->footer(ExamplesFooter({"torve help", "torve help quote"}));
  help->callback([topic, &torve, &commandLine] {
    commandLine.Run("help", [&] {
      if (topic->empty()) {
        // torve.help() would describe the subcommand running: help itself.
        commandLine.out << torve.get_formatter()->make_help(&torve, "torve",
                                                            CLI::AppFormatMode::Normal);
      } else {
        const std::vector<std::string> names = SubcommandNames(torve);
        // Checked first because get_subcommand would throw CLI11's own exception for an unknown
        // name, and Run does not catch that one.
        if (std::find(names.begin(), names.end(), *topic) == names.end()) {
          throw UsageError("unknown subcommand " + *topic + DidYouMean(*topic, names));
        }
        commandLine.out << torve.get_subcommand(*topic)->help("torve");
      }
      return EXIT_DONE;
    });
  });
}

}  // namespace

void RequireListable(const DosFileSystem& files) {
  const std::string problem = files.ListingProblem();
  if (!problem.empty()) {
    throw FailureError(files.directory().string() + ": the directory cannot be listed: " + problem);
  }
}

std::optional<std::string> WorksheetDirectory(int argc, const char* const* argv) {
  constexpr std::string_view kOption = "--dir";
  // The two-word form takes the second word as it is, even an empty one.
  if (argc == 3 && argv[1] == kOption) return std::string(argv[2]);
  if (argc == 2) {
    const std::string_view argument = argv[1];
    // At least one character must follow the "=": "--dir=d" has 7 characters, more than 5 + 1, and
    // gives "d", while "--dir=" has 6 and gives nothing. The test for "=" keeps out longer names
    // such as "--directory".
    if (argument.starts_with(kOption) && argument.size() > kOption.size() + 1 &&
        argument[kOption.size()] == '=') {
      return std::string(argument.substr(kOption.size() + 1));
    }
  }
  return std::nullopt;
}

std::string VersionText() {
  return WorkingState{}.versionText;
}

void CommandLine::Note(const std::string& text) {
  // Uses the name that Run stores, so a note belongs inside the work Run is given.
  err << "torve " << subcommand << ": " << VisiblyEscaped(text) << "\n";
}

void NoteAll(CommandLine& commandLine, const std::vector<std::string>& notes) {
  for (const std::string& note : notes) commandLine.Note(note);
}

// Does the work of a subcommand and settles its exit status. The handler for UsageError also takes
// RateRefusedError, which derives from it. An exception of a type not listed here leaves Run, and
// the parse with it.
void CommandLine::Run(const char* name, const std::function<int()>& work) {
  // Set before the work starts, because notes written during it begin with this name.
  subcommand = name;
  const std::string prefix = "torve " + subcommand + ": ";
  try {
    status = work();
  } catch (const UsageError& error) {
    err << prefix << VisiblyEscaped(error.message()) << "\n";
    status = EXIT_BAD_USAGE;
  } catch (const FailureError& error) {
    err << prefix << VisiblyEscaped(error.message()) << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const RuntimeError& error) {
    const std::string file = error.file().empty() ? "" : VisiblyEscaped(error.file()) + ": ";
    // Both numbers stand for a data file that ended too early or could not be read as expected,
    // which is where torve check can say more.
    const bool damaged = error.number() == kErrorOutOfData || error.number() == kErrorInputPastEnd;
    // torve check reads on past the first fault and names each one's place.
    const std::string hint = damaged && subcommand != "check"
                                 ? " (torve check --dir DIR names every fault with its line)"
                                 : "";
    err << prefix << file << ErrorMessage(error.number()) << hint << "\n";
    // An overflow comes of the numbers asked for; everything else of files.
    status = error.number() == kErrorOverflow ? EXIT_BAD_USAGE : EXIT_FAILURE_IO;
  } catch (const std::bad_alloc&) {
    err << prefix << ErrorMessage(kErrorOutOfMemory) << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const LibraryMissing& error) {
    // Pictures and PDF documents without the pictures module.
    err << prefix << VisiblyEscaped(error.what()) << "\n";
    status = EXIT_FAILURE_IO;
  } catch (const PictureFailure& error) {
    // A picture cairo could not draw: one too large for the memory left.
    err << prefix << VisiblyEscaped(error.what()) << "\n";
    status = EXIT_FAILURE_IO;
  }
}

namespace {

constexpr const char* kTorveDescription =
    "The ZR Family Calculator: one month's electricity bill under a rate family.\n"
    "Without arguments, or with --dir DIR alone, torve runs the worksheet in the terminal on "
    "the rate files of the current directory or of DIR.";

// The torve app: its help layout, version, subcommands and examples.
void BuildTorve(CLI::App& torve, CommandLine& commandLine,
                std::initializer_list<AddSubcommand> more) {
  // Has to come before the subcommands: CLI11 copies the parent's formatter into a subcommand when
  // it is added.
  torve.formatter(std::make_shared<HelpFormatter>());
  torve.set_version_flag("--version", "torve " + VersionText());
  // Makes arguments without a subcommand a parse error, which ParseErrorMessage then words.
  torve.require_subcommand(1);
  for (const AddCommand add : kSubcommands) add(torve, commandLine);
  for (const AddSubcommand add : more) add(torve, commandLine);
  AddHelpCommand(torve, commandLine);
  // After the subcommands, which would take it for their own.
  torve.footer(
      ExamplesFooter({"torve quote --dir data --demand 100 --energy 50000", "torve help compare"}));
}

}  // namespace

std::string TorveManPage(std::initializer_list<AddSubcommand> more) {
  // BuildTorve needs a CommandLine for its callbacks to refer to. Nothing is parsed here, so these
  // streams stay unused.
  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  CommandLine commandLine{in, out, err};
  CLI::App torve{kTorveDescription, "torve"};
  BuildTorve(torve, commandLine, more);
  return ManPage(torve);
}

int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                   std::ostream& err, std::initializer_list<AddSubcommand> more,
                   bool outIsTerminal) {
  CLI::App torve{kTorveDescription, "torve"};
  CommandLine commandLine{in, out, err};
  commandLine.outIsTerminal = outIsTerminal;
  // The callbacks hold a reference to commandLine, so it has to live as long as the app is parsed.
  BuildTorve(torve, commandLine, more);
  int status = EXIT_DONE;
  try {
    torve.parse(argc, argv);
    // Callbacks run inside parse, so the status is known only once it returns.
    status = commandLine.status;
  } catch (const CLI::ParseError& error) {
    // CLI11 reports --help and --version as parse errors too, told apart by their Success code.
    if (error.get_exit_code() != static_cast<int>(CLI::ExitCodes::Success)) {
      err << ParseErrorMessage(error, torve, argc, argv);
      return EXIT_BAD_USAGE;
    }
    torve.exit(error, out, err);  // --help or --version
    status = EXIT_DONE;
  }
  // Whatever went to stdout (results, --help, --version) must have arrived.
  out.flush();
  // A failure already reported has its own message.
  if (!out && status != EXIT_FAILURE_IO) err << "torve: the output cannot be written\n";
  // Flushed before the test below, so that a message that could not be written counts as well.
  err.flush();
  // Only a status that stands for finished work is changed: results lost on a full disk turn
  // EXIT_DONE into EXIT_FAILURE_IO, while a bad-usage status keeps its more exact meaning.
  if ((!out || !err) && (status == EXIT_DONE || status == EXIT_SOME_ROWS_REFUSED)) {
    status = EXIT_FAILURE_IO;
  }
  return status;
}

}  // namespace torve::cli
