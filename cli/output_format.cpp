/*
 * Registers the format and output options of a subcommand and writes a finished document to a
 * stream or a file. CLI11 writes parsed values through the string references, so those strings
 * must outlive the app.
 */
#include "cli/output_format.h"

#include <CLI/CLI.hpp>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <ostream>
#include <vector>

#include "cli/command_line.h"

namespace torve::cli {

void AddFormatOption(CLI::App& command, std::string& format,
                     std::initializer_list<const char*> formats) {
  const std::vector<std::string> names(formats.begin(), formats.end());
  // Needs at least one name; setting the default before add_option lets capture_default_str record
  // it for the help.
  format = names.front();
  command.add_option("--format", format, "Output format")
      ->check(CLI::IsMember(names))
      ->capture_default_str();
}

void AddOutputOption(CLI::App& command, std::string& path) {
  command.add_option("-o,--output", path, "Write to FILE instead of stdout");
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  if (path.empty() || path == "-") {
    out << bytes;
    out.flush();
    if (!out) throw FailureError("cannot write the output");
    return;
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (file) file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // Closing flushes the buffer, so a write that fails only then is still caught below.
  if (file) file.close();
  if (!file) throw FailureError(path + ": " + std::strerror(errno));
}

}  // namespace torve::cli
