/*
 * Builds one roff string from fixed passages and from what CLI11 knows of the subcommands.
 * ManPage() sets the order of the sections and, for each subcommand, has AddOptions() and then
 * AddExamples() append to the same page. Text taken from the command line's definitions passes
 * through Roff(), while the fixed passages are roff already and must not, or their font escapes
 * would print as text.
 */
#include "cli/man_page.h"

#include <CLI/CLI.hpp>

#include "cli/command_line.h"

namespace torve::cli {

namespace {

// Text safe in roff: backslashes doubled, hyphens as minus signs where roff
// would otherwise break or change them, no line starting with a dot or quote.
std::string Roff(std::string_view text) {
  // The sequence \& prints nothing but keeps a leading dot or quote from being read as a request:
  // ".DAT" becomes "\&.DAT". A backslash becomes \e, which roff prints as a backslash.
  std::string escaped;
  bool lineStart = true;
  for (const char c : text) {
    if (lineStart && (c == '.' || c == '\'')) escaped += "\\&";
    if (c == '\t') {
      escaped += ' ';  // a tab would split a macro's argument
    } else if (c == '\\') {
      escaped += "\\e";
    } else if (c == '-') {
      escaped += "\\-";
    } else {
      escaped += c;
    }
    lineStart = c == '\n';
  }
  return escaped;
}

// Short names come before long ones, as in "-j, --jobs" followed by the type name. An option with
// type size 0 gets its names alone.
std::string OptionName(const CLI::Option& option) {
  std::string name;
  for (const std::string& shortName : option.get_snames()) {
    if (!name.empty()) name += ", ";
    name += "-" + shortName;
  }
  for (const std::string& longName : option.get_lnames()) {
    if (!name.empty()) name += ", ";
    name += "--" + longName;
  }
  if (name.empty()) return option.get_name();  // a positional
  if (option.get_type_size() != 0) name += " " + option.get_type_name();
  return name;
}

void AddOptions(const CLI::App& command, std::string& page) {
  for (const CLI::Option* option : command.get_options()) {
    // Skips an option whose one long name is help; a second long name would make the lists differ
    // and bring it onto the page.
    if (option->get_lnames() == std::vector<std::string>{"help"}) continue;
    page += ".TP\n.B " + Roff(OptionName(*option)) + "\n" + Roff(option->get_description()) + "\n";
  }
}

// The footer's lines after "Examples:", as an indented block.
void AddExamples(const CLI::App& command, std::string& page) {
  const std::string footer = command.get_footer();
  const std::size_t examples = footer.find("Examples:\n");
  // A footer without the marker line adds nothing, not even the heading.
  if (examples == std::string::npos) return;
  // The .nf request keeps the line breaks of the commands and .RS indents them, which is why the
  // footer's own leading blanks are stripped below.
  page += ".PP\nExamples:\n.PP\n.RS\n.nf\n";
  std::size_t start = examples + std::string_view("Examples:\n").size();
  while (start < footer.size()) {
    std::size_t end = footer.find('\n', start);
    // A last line without a newline ends at the footer's end; start then passes the size and the
    // loop stops.
    if (end == std::string::npos) end = footer.size();
    std::string_view line = std::string_view(footer).substr(start, end - start);
    while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
    page += Roff(line) + "\n";
    start = end + 1;
  }
  page += ".fi\n.RE\n";
}

}  // namespace

std::string ManPage(const CLI::App& torve) {
  std::string page;
  page += ".TH TORVE 1 \"\" \"torve " + Roff(VersionText()) + "\" \"User Commands\"\n";
  page += ".SH NAME\ntorve \\- the ZR Family Calculator\n";
  page +=
      ".SH SYNOPSIS\n.B torve\n[\\fB\\-\\-dir\\fR \\fIDIR\\fR]\n.br\n.B torve\n"
      "\\fISUBCOMMAND\\fR [\\fIOPTIONS\\fR]\n";
  page += ".SH DESCRIPTION\n" + Roff(torve.get_description()) + "\n";
  page +=
      ".PP\nThe worksheet needs a terminal of at least 80 x 24; every tariff value comes from "
      "the rate-family data files (a catalogue FIL\\fINAME\\fR.DAT and the files it names) in "
      "the directory it is started in.\n";
  page += ".SH SUBCOMMANDS\n";
  // The empty filter selects all subcommands; calling with no argument would give those parsed on
  // this run.
  for (const CLI::App* command : torve.get_subcommands({})) {
    page += ".SS \"torve " + Roff(command->get_name()) + "\"\n";
    page += Roff(command->get_description()) + "\n";
    AddOptions(*command, page);
    AddExamples(*command, page);
  }
  page +=
      ".SH EXIT STATUS\n.TP\n.B 0\ndone\n.TP\n.B 1\na data file or I/O failure\n.TP\n.B 2\n"
      "bad usage\n.TP\n.B 3\nsome rows refused (batch and the subcommands that read rows)\n";
  page +=
      ".SH ENVIRONMENT\n.TP\n.B TERM\nthe terminal type of the worksheet; it must have cursor "
      "addressing\n.TP\n.B NO_COLOR\nset and not empty: the worksheet in the monochrome "
      "palette\n";
  page +=
      ".SH FILES\n.TP\n.B FIL*.DAT\nthe catalogues of the rate families, and the rate, fuel and "
      "adjustment files each names\n.TP\n.B DEFAULT.DAT\nthe stored defaults (method, monitor "
      "type, printer, margin, customer name)\n";
  return page;
}

}  // namespace torve::cli
