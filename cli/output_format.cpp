/*
 * Ties format names to enum values, sets up a subcommand's --format and -o options, and sends
 * finished output to a file or stdout. One table serves both directions, so the names offered on
 * the command line and the names parsed back cannot drift apart. The option callbacks write
 * straight into the caller's variables during parsing, so those variables must outlive the parse.
 */
#include "cli/output_format.h"

#include <CLI/CLI.hpp>
#include <ostream>
#include <vector>

#include "cli/command_line.h"
#include "cli/output_sink.h"
#include "cli/subcommands.h"

namespace torve::cli {

namespace {

struct NamedFormat {
  OutputFormat format;
  std::string_view name;
};
constexpr NamedFormat kFormatNames[] = {
    {OutputFormat::kText, "text"}, {OutputFormat::kTable, "table"},
    {OutputFormat::kJson, "json"}, {OutputFormat::kJsonLines, "jsonl"},
    {OutputFormat::kCsv, "csv"},   {OutputFormat::kSvg, "svg"},
    {OutputFormat::kPng, "png"},   {OutputFormat::kPdf, "pdf"},
};

std::vector<std::string> NamesOf(std::initializer_list<OutputFormat> formats) {
  std::vector<std::string> names;
  for (const OutputFormat format : formats) names.emplace_back(FormatName(format));
  return names;
}

}  // namespace

std::string_view FormatName(OutputFormat format) {
  for (const NamedFormat& named : kFormatNames) {
    if (named.format == format) return named.name;
  }
  // Reached only by a value without a row in kFormatNames, so a new enumerator needs a row there.
  return {};
}

std::optional<OutputFormat> FormatNamed(std::string_view name) {
  for (const NamedFormat& named : kFormatNames) {
    if (named.name == name) return named.format;
  }
  return std::nullopt;
}

void AddFormatOption(CLI::App& command, OutputFormat& format,
                     std::initializer_list<OutputFormat> formats) {
  const std::vector<std::string> names = NamesOf(formats);
  // Stored now because the callback runs only when --format is given. The list must not be empty,
  // as its first element is read unconditionally.
  format = *formats.begin();
  // The transform runs before the callback and replaces the typed text with the listed spelling:
  // JSON arrives as json, so the exact lookup finds a value to dereference.
  command
      .add_option_function<std::string>(
          "--format", [&format](const std::string& name) { format = *FormatNamed(name); },
          "Output format")
      ->transform(CLI::IsMember(names, CLI::ignore_case))
      ->default_str(names.front());
}

CLI::Option* AddFormatOption(CLI::App& command, const std::string& name,
                             std::optional<OutputFormat>& format,
                             std::initializer_list<OutputFormat> formats,
                             const std::string& description) {
  return command
      .add_option_function<std::string>(
          name, [&format](const std::string& text) { format = FormatNamed(text); }, description)
      ->check(CLI::IsMember(NamesOf(formats)));
}

void AddOutputOption(CLI::App& command, std::string& path) {
  command.add_option("-o,--output", path, "Write to FILE instead of stdout");
}

void RefuseBinaryOnTerminal(OutputFormat format, const std::string& path,
                            const CommandLine& commandLine) {
  const bool binary = format == OutputFormat::kPng || format == OutputFormat::kPdf;
  // An empty path and "-" both mean stdout, matching OutputSink.
  if (binary && (path.empty() || path == "-") && commandLine.outIsTerminal) {
    throw UsageError("a " + std::string(FormatName(format)) +
                     " file is not written to a terminal; name a file with -o FILE "
                     "or redirect the output");
  }
}

void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out) {
  OutputSink sink(path, out);
  sink.Write(bytes);
  // Without this call a named file is never committed.
  sink.Finish();
}

}  // namespace torve::cli
