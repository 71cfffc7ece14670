#pragma once

#include <string>

namespace CLI {
class App;
}

namespace torve::cli {

// The manual page torve(1) in roff, made from the command line's own
// definitions: every subcommand with its description, options and examples.
std::string ManPage(const CLI::App& torve);

}  // namespace torve::cli
