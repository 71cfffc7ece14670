#pragma once

#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace torve {
class DosFileSystem;
}

namespace CLI {
class App;
}

namespace torve::cli {

struct CommandLine;
// Adds a subcommand of a front end beside the command line (torve serve).
using AddSubcommand = void (*)(CLI::App&, CommandLine&);

// torve with arguments: parses them, runs the subcommand they name and returns
// its exit status. Results go to out, messages to err; more adds subcommands
// beside the command line's own; outIsTerminal says that out is a terminal,
// where binary formats are refused.
int RunCommandLine(int argc, const char* const* argv, std::istream& in, std::ostream& out,
                   std::ostream& err, std::initializer_list<AddSubcommand> more = {},
                   bool outIsTerminal = false);

// The manual page torve(1) of the command line, with the subcommands more adds.
std::string TorveManPage(std::initializer_list<AddSubcommand> more = {});

// The message of a run-time error a subcommand meets: "a file was not found".
std::string ErrorMessage(int number);

// The directory of `torve --dir DIR` (or --dir=DIR), the worksheet's way of
// being started on the rate files of another directory; nothing for any other
// arguments.
std::optional<std::string> WorksheetDirectory(int argc, const char* const* argv);

// An error with a message of its own, kept whole: a NUL in a cell it quotes
// does not end it, as what() would.
class MessageError : public std::runtime_error {
 public:
  explicit MessageError(std::string message)
      : std::runtime_error(message), message_(std::move(message)) {}
  const std::string& message() const { return message_; }

 private:
  std::string message_;
};

// A request the command line refuses: exit status 2 with its message.
class UsageError : public MessageError {
 public:
  explicit UsageError(std::string message) : MessageError(std::move(message)) {}
};

// A rate the billing demand does not allow: bad usage too.
class RateRefusedError : public UsageError {
 public:
  explicit RateRefusedError(std::string message) : UsageError(std::move(message)) {}
};

// A data file or I/O failure with its own message: exit status 1.
class FailureError : public MessageError {
 public:
  explicit FailureError(std::string message) : MessageError(std::move(message)) {}
};

// Raises FailureError where the data directory cannot be listed, saying so.
void RequireListable(const DosFileSystem& files);

// The version torve reports: the worksheet's own.
std::string VersionText();

}  // namespace torve::cli
