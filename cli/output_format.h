#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>
#include <string_view>

namespace CLI {
class App;
}

namespace torve::cli {

// --format with its allowed values, the first the default.
void AddFormatOption(CLI::App& command, std::string& format,
                     std::initializer_list<const char*> formats);

// -o FILE: where the output goes, stdout when empty or "-".
void AddOutputOption(CLI::App& command, std::string& path);

struct CommandLine;

// Raises UsageError for a binary format (png, pdf) bound for a terminal.
void RefuseBinaryOnTerminal(std::string_view format, const std::string& path,
                            const CommandLine& commandLine);

// Writes the output whole to the file the option names (through an
// OutputSink: the old file stays whole unless the new one is complete), or to
// out. Raises FailureError or the run-time error naming the file.
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

}  // namespace torve::cli
