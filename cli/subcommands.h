#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace torve::cli {

// Exit statuses of every subcommand.
inline constexpr int EXIT_DONE = 0;
inline constexpr int EXIT_FAILURE_IO = 1;  // a data file or I/O failure
inline constexpr int EXIT_BAD_USAGE = 2;
inline constexpr int EXIT_SOME_ROWS_REFUSED = 3;  // batch only

// What a subcommand works with: its streams, and the status it ends with.
struct CommandLine {
  std::istream& in;
  std::ostream& out;
  std::ostream& err;
  int status = EXIT_DONE;
  bool outIsTerminal = false;  // out is the process's stdout on a terminal

  // Runs a subcommand's work and keeps its status; a bad-usage, data-file or
  // I/O failure is reported on err, prefixed with the subcommand's name, and
  // becomes its status.
  void Run(const char* subcommand, const std::function<int()>& work);

  // A line on err about what was done with the input, prefixed as messages are.
  void Note(const std::string& text);

  std::string subcommand = {};  // the one running, for the prefix of messages
};

// Each note on a line of its own.
void NoteAll(CommandLine& commandLine, const std::vector<std::string>& notes);

// Each subcommand lives in a file of its own and adds itself to the torve app
// through one of these; the app calls every one of them.
void AddQuoteCommand(CLI::App& torve, CommandLine& commandLine);
void AddCompareCommand(CLI::App& torve, CommandLine& commandLine);
void AddCurveCommand(CLI::App& torve, CommandLine& commandLine);
void AddBatchCommand(CLI::App& torve, CommandLine& commandLine);
void AddCheckCommand(CLI::App& torve, CommandLine& commandLine);
void AddBreakEvenCommand(CLI::App& torve, CommandLine& commandLine);
void AddWhatIfCommand(CLI::App& torve, CommandLine& commandLine);
void AddImpactCommand(CLI::App& torve, CommandLine& commandLine);
void AddMeterCommand(CLI::App& torve, CommandLine& commandLine);

}  // namespace torve::cli
