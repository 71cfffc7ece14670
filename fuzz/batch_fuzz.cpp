// The whole batch path from bytes in: CSV or JSON Lines rows (the first byte
// picks the formats and the mode), read in small blocks so that threads share
// them, billed at -j 1 and at -j 3. Both runs must end alike, byte for byte,
// with one of batch's exit statuses; the sanitizers watch everything between.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "cli/batch_run.h"
#include "cli/command_line.h"
#include "cli/subcommands.h"
#include "fuzz/fuzz_support.h"

namespace {

using torve::fuzzing::Require;

struct Outcome {
  int status = 0;
  std::string out;
  std::string err;
  bool operator==(const Outcome&) const = default;
};

Outcome Run(torve::cli::BatchOptions options, const std::string& input, int jobs) {
  options.jobs = jobs;
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  Outcome outcome;
  // As the command line runs it: a failure is reported and becomes the status.
  torve::cli::CommandLine commandLine{in, out, err};
  commandLine.Run("batch", [&] { return torve::cli::RunBatch(options, commandLine); });
  outcome.status = commandLine.status;
  outcome.out = out.str();
  outcome.err = err.str();
  return outcome;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::uint8_t mode = data[0];
  const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
  torve::cli::BatchOptions options;
  options.bill.dir = TORVE_SOURCE_DIR "/data";
  using torve::cli::OutputFormat;
  options.inputFormat = (mode & 1) != 0 ? OutputFormat::kJsonLines : OutputFormat::kCsv;
  options.format = (mode & 2) != 0 ? OutputFormat::kJsonLines : OutputFormat::kCsv;
  options.compare = (mode & 12) == 4;
  options.summary = (mode & 12) == 8;
  options.strict = (mode & 16) != 0;
  // Blocks of a few dozen bytes: many blocks, in flight at once on three threads.
  options.blockBytes = 16 + (mode >> 5) * 8;
  const Outcome one = Run(options, input, 1);
  const Outcome three = Run(options, input, 3);
  Require(one.status >= 0 && one.status <= 3);
  Require(one == three);
  return 0;
}
