#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "tests/support/test_program.h"

namespace torve::cli_testing {

// One run of the command line in this process.
struct CliRun {
  int status = 0;
  std::string out;
  std::string err;
};

// A copy of the sample family in a folder of its own.
struct SampleDirectory {
  SampleDirectory() { directory.CopySampleData(); }
  std::string path() const { return directory.path().string(); }
  testing::TempDirectory directory;
};

inline CliRun RunTorve(std::vector<std::string> arguments, const std::string& input = "") {
  arguments.insert(arguments.begin(), "torve");
  std::vector<const char*> argv;
  // The pointers borrow the strings of arguments, which must not change after this loop.
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  std::istringstream in(input);
  std::ostringstream out;
  std::ostringstream err;
  CliRun run;
  run.status = cli::RunCommandLine(static_cast<int>(argv.size()), argv.data(), in, out, err);
  run.out = out.str();
  run.err = err.str();
  return run;
}

}  // namespace torve::cli_testing
