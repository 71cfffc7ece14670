#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "cli/batch_source.h"
#include "cli/bill_request.h"
#include "cli/output_format.h"
#include "cli/record_reader.h"
#include "cli/subcommands.h"

namespace torve::cli {

// What `torve batch` is asked for.
struct BatchOptions {
  BillOptions bill;
  std::string input = BatchSource::kStandardInput;
  OutputFormat format = OutputFormat::kCsv;
  std::optional<OutputFormat> inputFormat;
  bool compare = false;
  bool summary = false;
  std::string delimiter;  // empty: found from the header
  bool strict = false;
  int jobs = 1;
  std::string output;  // -o: the file the results go to, stdout when empty
  // The bytes of a block of rows (tests and fuzzing make them small).
  std::size_t blockBytes = RecordBlockReader::kBlockBytes;
};

// Bills the rows of options.input (commandLine.in for "-") as `torve batch`
// does, writing to commandLine's out and err; returns the exit status. Raises
// UsageError and FailureError as the subcommand reports them.
int RunBatch(const BatchOptions& options, CommandLine& commandLine);
// The same on a family already read, for a front end that holds one (the
// HTTP service): options.bill's directory and family are not looked at.
int RunBatch(const BatchOptions& options, const BillFamily& family, CommandLine& commandLine);

}  // namespace torve::cli
