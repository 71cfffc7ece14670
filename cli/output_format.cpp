#include "cli/output_format.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_sink.h"
#include "cli/subcommands.h"

namespace torve::cli {

void AddFormatOption(CLI::App& command, std::string& format,
                     std::initializer_list<const char*> formats) {
  const std::vector<std::string> names(formats.begin(), formats.end());
  format = names.front();
  command.add_option("--format", format, "Output format")
      ->transform(CLI::IsMember(names, CLI::ignore_case))
      ->capture_default_str();
}

void AddOutputOption(CLI::App& command, std::string& path) {
  command.add_option("-o,--output", path, "Write to FILE instead of stdout");
}

void RefuseBinaryOnTerminal(std::string_view format, const std::string& path,
                            const CommandLine& commandLine) {
  const bool binary = format == "png" || format == "pdf";
  if (binary && (path.empty() || path == "-") && commandLine.outIsTerminal) {
    throw UsageError("a " + std::string(format) +
                     " file is not written to a terminal; name a file with -o FILE "
                     "or redirect the output");
  }
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  OutputSink sink(path, out);
  sink.Write(bytes);
  sink.Finish();
}

}  // namespace torve::cli
