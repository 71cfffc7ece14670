/*
 * Lays out help texts in two columns, names on the left and wrapped descriptions beside them. The
 * overrides of HelpFormatter fetch the texts from CLI11 and pass them through TwoColumns or
 * WrappedText; a footer keeps its own line breaks and is not wrapped.
 */
#include "cli/help_formatter.h"

namespace torve::cli {

namespace {

// Where a description starts, after two blanks and the option's names.
constexpr std::size_t kDescriptionColumn = 30;

// A two-column help line: the names, then the description wrapped beside
// them, or under them when the names reach the description's column.
std::string TwoColumns(const std::string& names, const std::string& description) {
  std::string line = "  " + names;
  if (description.empty()) return line + "\n";
  // The size counts the two leading blanks: names of 27 characters leave one blank before the
  // description, names of 28 push it to the next line.
  if (line.size() >= kDescriptionColumn) {
    line += "\n";
    line += std::string(kDescriptionColumn, ' ');
  } else {
    line += std::string(kDescriptionColumn - line.size(), ' ');
  }
  return line + WrappedText(description, kDescriptionColumn, HELP_WIDTH) + "\n";
}

}  // namespace

std::string WrappedText(std::string_view text, std::size_t indent, std::size_t width) {
  std::string wrapped;
  // Starts at indent because the caller has already filled the first line that far.
  std::size_t column = indent;
  std::size_t lineStart = 0;
  auto newLine = [&] {
    wrapped += '\n';
    wrapped += std::string(indent, ' ');
    column = indent;
    lineStart = wrapped.size();
  };
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == '\n') {
      newLine();
      ++i;
      continue;
    }
    // Blanks are dropped here and one is put back between words, so a run of them shrinks to one.
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::size_t end = i;
    while (end < text.size() && text[end] != ' ' && text[end] != '\n') ++end;
    const std::size_t length = end - i;
    const bool lineEmpty = wrapped.size() == lineStart;
    // The 1 is the blank before the word: at width 80 a word of 10 still fits after column 69 but
    // not after 70. An empty line is never broken again, so an overlong word gets no blank line
    // before it.
    if (!lineEmpty && column + 1 + length > width) newLine();
    if (wrapped.size() != lineStart) {
      wrapped += ' ';
      ++column;
    }
    wrapped.append(text.substr(i, length));
    column += length;
    i = end;
  }
  return wrapped;
}

HelpFormatter::HelpFormatter() {
  column_width(kDescriptionColumn);
}

std::string HelpFormatter::make_option(const CLI::Option* option, bool isPositional) const {
  return TwoColumns(make_option_name(option, isPositional) + make_option_opts(option),
                    make_option_desc(option));
}

std::string HelpFormatter::make_subcommand(const CLI::App* subcommand) const {
  return TwoColumns(subcommand->get_display_name(true), subcommand->get_description());
}

std::string HelpFormatter::make_description(const CLI::App* app) const {
  const std::string description = CLI::Formatter::make_description(app);
  return description.empty() ? description : WrappedText(description, 0, HELP_WIDTH);
}

std::string HelpFormatter::make_footer(const CLI::App* app) const {
  const std::string footer = app->get_footer();
  return footer.empty() ? footer : footer + "\n";
}

std::string ExamplesFooter(std::initializer_list<std::string_view> commands) {
  std::string footer = "Examples:";
  for (const std::string_view command : commands) {
    footer += "\n  ";
    footer += command;
  }
  return footer;
}

}  // namespace torve::cli
