#pragma once

#include <CLI/CLI.hpp>
#include <string>
#include <string_view>

namespace torve::cli {

// The width every help text fits in.
inline constexpr std::size_t HELP_WIDTH = 80;

// Text wrapped at blanks to lines of at most width columns, every line after
// the first indented by indent blanks; a word longer than a line stands alone.
// Line ends in the text are kept.
std::string WrappedText(std::string_view text, std::size_t indent, std::size_t width);

// CLI11's help layout, every description wrapped to HELP_WIDTH columns.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter();
  std::string make_option(const CLI::Option* option, bool isPositional) const override;
  std::string make_subcommand(const CLI::App* subcommand) const override;
  std::string make_description(const CLI::App* app) const override;
  std::string make_footer(const CLI::App* app) const override;
};

// The examples that end a subcommand's help, one command a line.
std::string ExamplesFooter(std::initializer_list<std::string_view> commands);

}  // namespace torve::cli
