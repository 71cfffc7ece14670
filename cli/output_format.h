#pragma once

#include <initializer_list>
#include <iosfwd>
#include <string>

namespace CLI {
class App;
}

namespace torve::cli {

// --format with its allowed values, the first the default.
void AddFormatOption(CLI::App& command, std::string& format,
                     std::initializer_list<const char*> formats);

// -o FILE: where the output goes, stdout when empty or "-".
void AddOutputOption(CLI::App& command, std::string& path);

// Writes the output whole to the file the option names, or to out. A file
// that cannot be written raises FailureError.
void WriteOutput(const std::string& path, const std::string& bytes, std::ostream& out);

}  // namespace torve::cli
