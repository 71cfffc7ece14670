/*
 * Checks the PDF report of the quote command against the JSON quote for the same options. The PDF
 * is read back with outside programs: pdftotext for its words, pdfinfo for title, page count and
 * paper, pdftoppm to see that pages render, and xmllint for the title of the SVG chart. These must
 * be installed, since a missing one fails the tests. QuoteBoth makes the pair of quotes that two
 * of the tests compare; the others run the commands themselves, each in a temporary copy of the
 * sample data.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using testing::TempDirectory;

// Returns what std::system returns, 0 when the command succeeds. For a pipeline that is the status
// of its last command, so "pdfinfo ... | grep -q" is 0 only when grep finds its line. Paths and
// names are put between single quotes, so they must not hold one themselves.
int Shell(const std::string& command) {
  return std::system(command.c_str());
}

// An amount as the report writes it: grouped by threes, two decimals.
std::string Grouped(double amount) {
  char digits[64];
  // Rounding comes before grouping, so 999.999 becomes "1000.00" and then "1,000.00".
  std::snprintf(digits, sizeof digits, "%.2f", std::fabs(amount));
  std::string whole(digits, std::string(digits).find('.'));
  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    // A comma goes in where the digits still to come are a multiple of three: for 1234567 before
    // the second digit (six left) and before the fifth (three left), giving 1,234,567.
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
    grouped += whole[i];
  }
  // digits + whole.size() points at the decimal point, so the last piece is the point and the two
  // decimals.
  return (amount < 0 ? "-" : "") + grouped + (digits + whole.size());
}

// The page count stays 0 and the page size empty when pdfinfo prints no such line, and the checks
// in the tests then fail.
struct Quote {
  nlohmann::json json;
  std::string text;  // pdftotext of the PDF report
  int pages = 0;
  std::string pageSize;
};

// Runs quote twice with the same options, so that the two results differ only in format. The
// checks are EXPECT because ASSERT returns without a value and cannot be used in a function that
// returns one.
Quote QuoteBoth(const TempDirectory& data, std::vector<std::string> options) {
  std::vector<std::string> arguments = {"quote", "--dir", data.path().string()};
  arguments.insert(arguments.end(), options.begin(), options.end());
  std::vector<std::string> json = arguments;
  json.insert(json.end(), {"--format", "json"});
  const CliRun jsonRun = RunTorve(json);
  EXPECT_EQ(jsonRun.status, 0) << jsonRun.err;

  const std::string pdf = (data.path() / "quote.pdf").string();
  std::vector<std::string> report = arguments;
  report.insert(report.end(), {"--format", "pdf", "-o", pdf});
  const CliRun pdfRun = RunTorve(report);
  EXPECT_EQ(pdfRun.status, 0) << pdfRun.err;
  // With -o the report goes to the file, so nothing may appear on standard output.
  EXPECT_EQ(pdfRun.out, "");

  Quote quote;
  quote.json = nlohmann::json::parse(jsonRun.out);
  // -layout keeps the words of one table row on one text line, which the search for an item's unit
  // beside its amount depends on.
  EXPECT_EQ(Shell("pdftotext -layout '" + pdf + "' '" + pdf + ".txt'"), 0);
  quote.text = data.Read("quote.pdf.txt");
  EXPECT_EQ(Shell("pdfinfo '" + pdf + "' > '" + pdf + ".info'"), 0);
  const std::string info = data.Read("quote.pdf.info");
  const std::size_t pages = info.find("Pages:");
  // Skips the six characters of "Pages:"; atoi passes over the spaces that follow.
  if (pages != std::string::npos) quote.pages = std::atoi(info.c_str() + pages + 6);
  const std::size_t size = info.find("Page size:");
  if (size != std::string::npos) quote.pageSize = info.substr(size, info.find('\n', size) - size);
  // Every page renders.
  EXPECT_EQ(Shell("pdftoppm -r 20 -png '" + pdf + "' '" + (data.path() / "page").string() + "'"),
            0);
  // pdftoppm numbers its images from 1, without leading zeros while the report has fewer than ten
  // pages.
  for (int page = 1; page <= quote.pages; ++page) {
    EXPECT_FALSE(data.Read("page-" + std::to_string(page) + ".png").empty()) << page;
  }
  return quote;
}

// The same customer, items and totals as the JSON quote: a Medium bill, a
// Small minimum bill, the HLF rate; with a service period and each paper.
TEST(QuotePdf, HoldsTheItemsAndTotalsOfTheJsonQuote) {
  struct Case {
    std::vector<std::string> options;
    const char* pageSize;
  };
  // Sizes are in points, 72 to the inch: letter is 8.5 x 11 inches, so 612 x 792. The cases
  // without --paper expect letter, the default.
  const Case kCases[] = {
      {{"--demand", "250", "--energy", "50000", "--rkva", "5", "--tax", "6"}, "612 x 792"},
      {{"--demand", "20", "--energy", "100", "--customer", "Corner Shop", "--paper", "a4"},
       "595.28 x 841.89"},
      {{"--demand", "12000", "--energy", "5000000", "--rate", "hlf", "--period", "Nov 2026"},
       "612 x 792"},
  };
  for (const Case& c : kCases) {
    TempDirectory data;
    data.CopySampleData();
    const Quote quote = QuoteBoth(data, c.options);
    const std::string& text = quote.text;
    const std::string customer = quote.json["customer"];
    EXPECT_NE(text.find("Analysis for:"), std::string::npos);
    EXPECT_NE(text.find(customer), std::string::npos) << customer;
    for (const auto& line : quote.json["lines"]) {
      // Label and amount are looked for separately, anywhere in the text; that they share a line
      // is checked for the largest bill further down.
      const std::string label = line["label"];
      EXPECT_NE(text.find(label), std::string::npos) << label;
      EXPECT_NE(text.find(Grouped(line["amount"])), std::string::npos)
          << label << " " << Grouped(line["amount"]);
    }
    EXPECT_NE(text.find("$" + Grouped(quote.json["total"])), std::string::npos)
        << Grouped(quote.json["total"]);
    EXPECT_NE(text.find(Grouped(quote.json["subtotal"])), std::string::npos);
    EXPECT_NE(text.find("Comparison of rates"), std::string::npos);
    // The two average costs, each named for what it is.
    EXPECT_NE(text.find("Cents/kWh before adjustment and tax"), std::string::npos);
    EXPECT_NE(text.find("Cents per kWh of the bill paid"), std::string::npos);
    EXPECT_GE(quote.pages, 1);
    EXPECT_NE(quote.pageSize.find(c.pageSize), std::string::npos) << quote.pageSize;
    if (std::find(c.options.begin(), c.options.end(), "--period") != c.options.end()) {
      EXPECT_NE(text.find("Nov 2026"), std::string::npos);
    }
  }
}

// The customer in the title metadata and the text, in UTF-8 whether the
// name comes from DEFAULT.DAT (code page 437) or the command line (UTF-8);
// the JSON quote and the chart's title name the same customer.
TEST(QuotePdf, CustomerInTheTitleMetadata) {
  struct Case {
    const char* stored;  // DEFAULT.DAT's name, code page 437
    const char* given;   // --customer, UTF-8
    const char* shown;
  };
  // In code page 437 the byte 81 is ü and E1 is ß, so the second case passes only if the stored
  // name is converted to UTF-8. Its empty given name leaves out --customer, and the stored one is
  // used.
  const Case kCases[] = {
      {"Sample Customer", "Acme & Sons", "Acme & Sons"},
      {"M\x81ller Gro\xE1handel", "", "M\u00FCller Gro\u00DFhandel"},
      {"Sample Customer", "J\u00FCrgen \u00D6l", "J\u00FCrgen \u00D6l"},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.shown);
    TempDirectory data;
    data.CopySampleData();
    std::string defaults = data.Read("DEFAULT.DAT");
    // 15 is the length of "Sample Customer". If the sample data lost that name, find would return
    // npos and replace would throw.
    defaults.replace(defaults.find("Sample Customer"), 15, c.stored);
    data.Write("DEFAULT.DAT", defaults);
    std::vector<std::string> arguments = {"--dir", data.path().string()};
    if (*c.given != '\0') arguments.insert(arguments.end(), {"--customer", c.given});
    auto run = [&](std::vector<std::string> command) {
      // The shared options go in after the first word, since the subcommand has to come first:
      // quote, --dir, the path, then the rest.
      command.insert(command.begin() + 1, arguments.begin(), arguments.end());
      const CliRun done = RunTorve(command);
      EXPECT_EQ(done.status, 0) << done.err;
      return done;
    };
    const std::string pdf = (data.path() / "q.pdf").string();
    run({"quote", "--format", "pdf", "-o", pdf});
    // The name is part of a regular expression here, unlike in the -F searches below, so a
    // character special to grep would not stand for itself.
    EXPECT_EQ(Shell("pdfinfo '" + pdf + "' | grep -q '^Title: *Analysis for " + c.shown + "$'"), 0);
    EXPECT_EQ(Shell("pdftotext '" + pdf + "' - | grep -qF '" + c.shown + "'"), 0);
    EXPECT_EQ(nlohmann::json::parse(run({"quote", "--format", "json"}).out)["customer"], c.shown);
    const std::string svg = (data.path() / "c.svg").string();
    run({"curve", "--format", "svg", "-o", svg});
    // local-name() finds the title whatever namespace the SVG declares. xmllint gives the text
    // with entities resolved, so the ampersand of "Acme & Sons" compares as a plain one.
    EXPECT_EQ(Shell("xmllint --xpath \"string(//*[local-name()='title'])\" '" + svg +
                    "' | grep -qxF 'Average cost at 5 kW for " + c.shown + "'"),
              0);
  }
}

// The comparison of rates stays on the page of the bill; the chart's heading
// goes with the chart.
TEST(QuotePdf, TheComparisonStaysWithTheBill) {
  TempDirectory data;
  data.CopySampleData();
  const std::string pdf = (data.path() / "q.pdf").string();
  const CliRun run = RunTorve({"quote", "--dir", data.path().string(), "--demand", "30", "--energy",
                               "5000", "--format", "pdf", "-o", pdf});
  ASSERT_EQ(run.status, 0) << run.err;
  // -f 1 -l 1 limits the text to page 1, so finding both headings in it proves that they share
  // that page.
  ASSERT_EQ(Shell("pdftotext -f 1 -l 1 '" + pdf + "' '" + pdf + ".1'"), 0);
  const std::string first = data.Read("q.pdf.1");
  EXPECT_NE(first.find("Total Bill"), std::string::npos);
  EXPECT_NE(first.find("Comparison of rates"), std::string::npos);
  ASSERT_EQ(Shell("pdftotext '" + pdf + "' '" + pdf + ".txt'"), 0);
  const std::string all = data.Read("q.pdf.txt");
  // pdftotext ends each page with a form feed, so the number of them before a text is its page,
  // counted from 0. A text not found fails the check here and gives -1, so two missing texts
  // cannot pass as being on the same page.
  auto pageOf = [&](const char* text) {
    const std::size_t at = all.find(text);
    EXPECT_NE(at, std::string::npos) << text;
    if (at == std::string::npos) return std::ptrdiff_t{-1};
    return std::count(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(at), '\f');
  };
  EXPECT_EQ(pageOf("Average cost against hours use"), pageOf("Hours use (hours)"));
}

// Splits at runs of spaces only. The last word has no space after it, and min turns npos into the
// end of the line.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
    const std::size_t end = std::min(line.find(' ', at), line.size());
    words.push_back(line.substr(at, end - at));
    at = end;
  }
  return words;
}

// The largest bill the worksheet can show (six-digit demand and RKVA, an
// eight-digit energy, a tax just under 100 %), for a customer whose name is
// not ASCII, on either paper: every item's quantity, unit, price and amount
// stand apart (pdftotext keeps touching figures in one word), the name is
// whole in the text and the title, and bill, comparison and chart share page 1.
TEST(QuotePdf, LargestBillKeepsItsColumnsApartAndTheNameWhole) {
  // The name has letters that code page 437 lacks, so it survives only if it stays Unicode all the
  // way to the PDF.
  const std::string name = "\u0141\u00F3d\u017A Sp. z o.o.";
  struct Case {
    const char* name;
    std::vector<std::string> options;
  };
  const Case kCases[] = {
      {"Large, letter", {"--rate", "large", "--paper", "letter"}},
      {"Large, a4, shortcut", {"--rate", "large", "--paper", "a4", "--method", "shortcut"}},
      {"HLF, a4", {"--rate", "hlf", "--paper", "a4"}},
      {"Medium at 250 kW, 12.5 RKVA",
       {"--demand", "250", "--energy", "50000", "--rkva", "12.5", "--rate", "medium"}},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    TempDirectory data;
    data.CopySampleData();
    std::vector<std::string> options = {"--customer", name};
    // A case that names its own demand keeps its own figures; the others get the largest ones.
    if (std::find(c.options.begin(), c.options.end(), "--demand") == c.options.end()) {
      options.insert(options.end(), {"--demand", "999999", "--energy", "99999999", "--rkva",
                                     "999999", "--tax", "99.99"});
    }
    options.insert(options.end(), c.options.begin(), c.options.end());
    const Quote quote = QuoteBoth(data, options);
    EXPECT_EQ(quote.pages, 1);
    EXPECT_NE(quote.text.find(name), std::string::npos);
    const std::string pdf = (data.path() / "quote.pdf").string();
    EXPECT_EQ(Shell("pdfinfo '" + pdf + "' | grep -qx 'Title: *Analysis for " + name + "'"), 0);
    EXPECT_NE(quote.text.find("Average cost against hours use"), std::string::npos);
    // Each item's line: its words, the figures among them whole.
    std::vector<std::vector<std::string>> lines;
    std::size_t at = 0;
    while (at < quote.text.size()) {
      const std::size_t end = std::min(quote.text.find('\n', at), quote.text.size());
      lines.push_back(Words(quote.text.substr(at, end - at)));
      at = end + 1;
    }
    // Compares whole words, so an amount that touches the figure beside it forms a longer word and
    // is not found. The pointer returned leads into lines, which must not change while it is in
    // use.
    auto lineWith = [&](const std::string& word) -> const std::vector<std::string>* {
      for (const auto& words : lines) {
        if (std::find(words.begin(), words.end(), word) != words.end()) return &words;
      }
      return nullptr;
    };
    for (const auto& line : quote.json["lines"]) {
      const std::string label = line["label"];
      std::string amount = Grouped(line["amount"]);
      // The report shows this item as a deduction, in parentheses, which belong to the word
      // searched for.
      if (label == "Rate Adjustment") amount = "(" + amount + ")";
      const std::vector<std::string>* words = lineWith(amount);
      ASSERT_NE(words, nullptr) << label << " " << amount;
      // An item without a quantity has no units to look for; its amount alone is checked.
      if (line["quantity"].is_null()) continue;
      const std::string unit = line["unit"];
      const std::string priceUnit = line["price_unit"];
      EXPECT_NE(std::find(words->begin(), words->end(), unit), words->end()) << label;
      EXPECT_NE(std::find(words->begin(), words->end(), priceUnit), words->end()) << label;
    }
    const std::vector<std::string>* total = lineWith("$" + Grouped(quote.json["total"]));
    EXPECT_NE(total, nullptr);
    // Only the Medium case has this value. It shows that a quantity with a decimal is printed as
    // 12.5, not rounded to a whole number.
    if (quote.json["rkva"] == 12.5) {
      const std::vector<std::string>* reactive = lineWith("$/RKVA");
      ASSERT_NE(reactive, nullptr);
      EXPECT_NE(std::find(reactive->begin(), reactive->end(), "12.5"), reactive->end());
    }
  }
}

// The other tests use letter and a4; a size the command does not know must end with status 2.
TEST(QuotePdf, UnknownPaperIsBadUsage) {
  TempDirectory data;
  data.CopySampleData();
  const CliRun run =
      RunTorve({"quote", "--dir", data.path().string(), "--format", "pdf", "--paper", "a5"});
  EXPECT_EQ(run.status, 2);
}

}  // namespace
}  // namespace torve
