/*
 * Runs the curve subcommand for each picture format and judges the file it leaves by what standard
 * tools read back from it, not by its pixels. Each test copies the sample data into a directory of
 * its own, passes that as --dir and has the picture written there too. The shell commands need
 * xmllint, pdftotext, pdftoppm, pdfinfo and grep on the path; where one is absent the status is
 * not 0 and the test fails.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;
using testing::TempDirectory;

// 30 kW, where Small and Medium are both allowed.
std::vector<std::string> Curve(const TempDirectory& data, const std::string& format,
                               const std::string& output) {
  // The output path comes last, so a test can append further options such as --width to the
  // returned list.
  return {"curve", "--dir", data.path().string(), "--demand", "30", "--energy", "5000",
          "--tax", "6",     "--format",           format,     "-o", output};
}

// The result is the raw status of std::system, whose layout depends on the platform, so the tests
// compare it with 0 and nothing else.
int Shell(const std::string& command) {
  return std::system(command.c_str());
}

// Reads four bytes, most significant first: 00 00 03 c0 gives 3 x 256 + 192 = 960. The cast
// matters for bytes from 0x80 up, which would turn negative where char is signed and spoil the
// bits already gathered. The caller makes sure that at + 4 is within the string.
std::uint32_t BigEndian(const std::string& bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i)
    value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// The legend names every rate the demand allows: one, two with their
// break-even, the largest pair.
TEST(CurvePicture, SvgIsXmlAndNamesEveryRate) {
  struct Case {
    const char* demand;
    const char* energy;
    const char* legend;
  };
  const Case kCases[] = {
      {"5", "100", "Legend: Small, customer"},
      {"30", "5000", "Legend: Small, Medium, break-even, customer"},
      {"12000", "3600000", "Legend: Large, HLF, break-even, customer"},
  };
  for (const Case& c : kCases) {
    TempDirectory data;
    data.CopySampleData();
    const std::string path = (data.path() / "curve.svg").string();
    const CliRun run = RunTorve({"curve", "--dir", data.path().string(), "--demand", c.demand,
                                 "--energy", c.energy, "--format", "svg", "-o", path});
    ASSERT_EQ(run.status, 0) << run.err;
    // Read back as XML: the description and the title of the parsed picture.
    const std::string query =
        "xmllint --xpath \"concat(string(//*[local-name()='desc']), '|', "
        "string(//*[local-name()='title']))\" '" +
        path + "' > '" + path + ".txt'";
    // The query goes by local-name() because SVG elements are in a namespace, where a plain //desc
    // finds nothing. xmllint also fails on text that is not well-formed XML, so status 0 covers
    // that as well.
    ASSERT_EQ(Shell(query), 0) << c.demand;
    EXPECT_EQ(data.Read("curve.svg.txt"),
              std::string(c.legend) + "|Average cost at " + c.demand + " kW for Sample Customer\n")
        << c.demand;
  }
}

// Every text of the SVG picture is a text element, to search and select:
// the title, the axis titles, the ticks and the legend; no glyph outlines.
TEST(CurvePicture, SvgTextsAreTextElements) {
  TempDirectory data;
  data.CopySampleData();
  const std::string path = (data.path() / "curve.svg").string();
  const CliRun run = RunTorve({"curve", "--dir", data.path().string(), "--demand", "30", "--energy",
                               "5000", "--format", "svg", "-o", path});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(Shell("xmllint --xpath \"//*[local-name()='text']/text()\" '" + path + "' > '" + path +
                  ".txt'"),
            0);
  const std::string texts = data.Read("curve.svg.txt");
  for (const char* text :
       {"Average cost at 30 kW for Sample Customer", "Cents per kWh of the bill paid",
        "Hours use (hours)", "Small", "Medium", "break-even", "customer", "700"}) {
    EXPECT_NE(texts.find(text), std::string::npos) << text;
  }
  EXPECT_EQ(data.Read("curve.svg").find("glyph"), std::string::npos);
}

TEST(CurvePicture, PngHasTheSizeAskedFor) {
  struct Case {
    std::vector<std::string> size;
    std::uint32_t width;
    std::uint32_t height;
  };
  // The empty list passes no size at all and so pins the defaults, 960 by 600.
  const Case kCases[] = {
      {{}, 960, 600},
      {{"--width", "320", "--height", "200"}, 320, 200},
      {{"--width", "1", "--height", "3000"}, 1, 3000},
  };
  for (const Case& c : kCases) {
    TempDirectory data;
    data.CopySampleData();
    std::vector<std::string> arguments = Curve(data, "png", (data.path() / "c.png").string());
    arguments.insert(arguments.end(), c.size.begin(), c.size.end());
    const CliRun run = RunTorve(arguments);
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string png = data.Read("c.png");
    // A PNG file begins with an 8-byte signature, then the length and type of the header chunk;
    // the width is at byte 16 and the height at byte 20. The assertion stops the test before
    // BigEndian could read past the end of a short file.
    ASSERT_GT(png.size(), 24u);
    // Byte 0 of the signature is 0x89, so the letters start at byte 1.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    EXPECT_EQ(BigEndian(png, 16), c.width);
    EXPECT_EQ(BigEndian(png, 20), c.height);
  }
}

TEST(CurvePicture, PdfKeepsItsTextAndRenders) {
  TempDirectory data;
  data.CopySampleData();
  const std::string path = (data.path() / "curve.pdf").string();
  const CliRun run = RunTorve(Curve(data, "pdf", path));
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string text = (data.path() / "curve.txt").string();
  ASSERT_EQ(Shell("pdftotext '" + path + "' '" + text + "'"), 0);
  const std::string words = data.Read("curve.txt");
  for (const char* word : {"Small", "Medium", "customer", "Hours use", "Sample Customer"}) {
    EXPECT_NE(words.find(word), std::string::npos) << word;
  }
  EXPECT_EQ(Shell("pdftoppm -r 30 -png '" + path + "' '" + (data.path() / "page").string() + "'"),
            0);
  // pdftoppm adds the page number to the name it is given, so the first page of "page" is
  // page-1.png.
  EXPECT_FALSE(data.Read("page-1.png").empty());
  // The status of a pipeline is that of its last command: grep -q gives 0 only when the title line
  // matches.
  EXPECT_EQ(Shell("pdfinfo '" + path + "' | grep -q 'Title: *Average cost at 30 kW for Sample'"),
            0);
}

TEST(CurvePicture, SizesOutsideTheRangeAreBadUsage) {
  TempDirectory data;
  data.CopySampleData();
  for (const char* width : {"0", "10001", "-5", "wide"}) {
    std::vector<std::string> arguments = Curve(data, "png", (data.path() / "c.png").string());
    arguments.insert(arguments.end(), {"--width", width});
    EXPECT_EQ(RunTorve(arguments).status, 2) << width;
  }
}

}  // namespace
}  // namespace torve
