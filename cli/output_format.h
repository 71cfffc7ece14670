#pragma once

#include <initializer_list>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace CLI {
class App;
class Option;
}  // namespace CLI

namespace torve::cli {

// The formats a subcommand writes (and batch reads), each named once here:
// --format takes the name and the subcommand switches on the value.
enum class OutputFormat { kText, kTable, kJson, kJsonLines, kCsv, kSvg, kPng, kPdf };

// "text", "table", "json", "jsonl", "csv", "svg", "png", "pdf".
std::string_view FormatName(OutputFormat format);

// The format of a name, or none.
std::optional<OutputFormat> FormatNamed(std::string_view name);

// --format with its allowed values, the first the default, parsed into format.
void AddFormatOption(CLI::App& command, OutputFormat& format,
                     std::initializer_list<OutputFormat> formats);

// An option naming one of formats (for example --input-format), parsed into
// format; left empty when not given. Unlike --format, the name's case counts.
CLI::Option* AddFormatOption(CLI::App& command, const std::string& name,
                             std::optional<OutputFormat>& format,
                             std::initializer_list<OutputFormat> formats,
                             const std::string& description);

// -o FILE: where the output goes, stdout when empty or "-".
void AddOutputOption(CLI::App& command, std::string& path);

struct CommandLine;

// Raises UsageError for a binary format (png, pdf) bound for a terminal.
void RefuseBinaryOnTerminal(OutputFormat format, const std::string& path,
                            const CommandLine& commandLine);

// Writes the output whole to the file the option names (through an
// OutputSink: the old file stays whole unless the new one is complete), or to
// out. Raises FailureError or the run-time error naming the file.
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

}  // namespace torve::cli
