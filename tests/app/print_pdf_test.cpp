#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "app/start_program.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::Padded;
using testing::TestProgram;

// The worksheet on the sample family, run on keys; remembers the error
// headline (row 14) of any error window it waits on.
struct Worksheet : TestProgram {
  // The order matters: before runs once the sample files are in place, so it can alter them, and
  // ahead of StartProgram, so the program reads the altered files.
  explicit Worksheet(std::string_view keys, const std::function<void(Worksheet&)>& before = {}) {
    directory.CopySampleData();
    Keys(keys);
    // An error window is gone by the end of the run, so its headline has to be caught during a key
    // wait. The last match stays; without one the string remains empty.
    keyboard.OnWait([this](int) {
      for (const char* headline :
           {"BAD FILE NAME OR DIRECTORY", "DISK FULL", "PERMISSION DENIED"}) {
        if (Row(14).find(headline) != std::string::npos) errorHeadline = headline;
      }
    });
    if (before) before(*this);
    Run([&] { StartProgram(program); });
  }
  std::string errorHeadline;
};

// Answers the fields from top to bottom: the name is kept, demand 250, the offered rate is kept,
// energy 50000, excess reactive 5, tax 6.
constexpr std::string_view kMediumBill = "{Enter}250{Enter}{Enter}50000{Enter}5{Enter}6{Enter}";

TEST(PrintPdf, TheMenuOffersPdfWithItsOwnFileName) {
  Worksheet w("{F2}{Down}P");
  // The bytes 0x10 and 0x11 are the arrowheads of code page 437 that mark the chosen entry.
  EXPECT_EQ(w.Text(16, 38, 31), "  LPT1  LPT2  LPT3  FILE \x10PDF\x11 ");
  EXPECT_EQ(w.Text(17, 39, 27), Padded("TEMP.PDF", 27));
  // PDF is the fifth entry of the row. Its file name is stored apart from the report's, which
  // therefore stays TEMP.PRN.
  EXPECT_EQ(w.program.settings.printDestination, 5);
  EXPECT_EQ(w.program.settings.printFileName, "TEMP.PRN");

  // Back to FILE: the report's own name again.
  Worksheet back("{F2}{Down}P{Up}F");
  EXPECT_EQ(back.Text(17, 39, 27), Padded("TEMP.PRN", 27));
}

TEST(PrintPdf, F2WritesTheReportAsAPdfDocument) {
  // The typed name is normalised: "my report.txt" loses its space, is put in capitals and has its
  // extension replaced, giving MYREPORT.PDF.
  Worksheet w(std::string(kMediumBill) + "{F2}Nov 2026{Enter}Pmy report.txt{Enter}{F2}");
  EXPECT_EQ(w.program.settings.pdfFileName, "MYREPORT.PDF");
  EXPECT_EQ(w.program.settings.printFileName, "TEMP.PRN");
  const std::string pdf = w.directory.Read("MYREPORT.PDF");
  ASSERT_EQ(pdf.substr(0, 5), "%PDF-");
  const std::string path = (w.directory.path() / "MYREPORT.PDF").string();
  ASSERT_EQ(std::system(("pdftotext -layout '" + path + "' '" + path + ".txt'").c_str()), 0);
  const std::string text = w.directory.Read("MYREPORT.PDF.txt");
  for (const char* shown : {"Sample Customer", "Nov 2026", "Base Charge", "3,360.00", "925.00",
                            "(78.77)", "310.38", "$5,483.36", "Comparison of rates"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
  // The menu is gone and the bill is back.
  EXPECT_EQ(w.Text(11, 3, 14), "1. Base Charge");
  EXPECT_EQ(w.errorHeadline, "");
}

// The worksheet's name is code page 437; the document's title and text are UTF-8.
TEST(PrintPdf, TheTitleNamesTheCustomer) {
  Worksheet w(std::string(kMediumBill) + "{F2}{Down}P{F2}", [](Worksheet& s) {
    std::string defaults = s.directory.Read("DEFAULT.DAT");
    // 0x81 and 0xE1 are ü and ß in code page 437. If the name were absent, find would return npos
    // and replace would throw, so the test cannot run on unchanged data.
    defaults.replace(defaults.find("Sample Customer"), 15, "M\x81ller Gro\xE1handel");
    s.directory.Write("DEFAULT.DAT", defaults);
  });
  const std::string path = (w.directory.path() / "TEMP.PDF").string();
  // A pipeline's status is that of its last command, so 0 means grep matched the whole title line.
  EXPECT_EQ(std::system(("pdfinfo '" + path +
                         "' | grep -q '^Title: *Analysis for M\u00FCller Gro\u00DFhandel$'")
                            .c_str()),
            0);
  EXPECT_EQ(
      std::system(("pdftotext '" + path + "' - | grep -qF 'M\u00FCller Gro\u00DFhandel'").c_str()),
      0);
  EXPECT_EQ(w.errorHeadline, "");
}

// Writing the document fails as writing the report file does, with its windows.
TEST(PrintPdf, WritingErrorsShowTheFileWindows) {
  struct Case {
    const char* name;
    const char* headline;
    bool fullDisk;
    bool readOnly;
    bool planted;  // a symbolic link at the name, leading to another file
  };
  const Case kCases[] = {
      {"nosuch\\bill", "BAD FILE NAME OR DIRECTORY", false, false, false},
      {"bill", "DISK FULL", true, false, false},
      {"locked\\bill", "PERMISSION DENIED", false, true, false},
      {"bill", "PERMISSION DENIED", false, false, true},
  };
  for (const Case& c : kCases) {
    // Declared outside the lambda so that the limit outlasts it and still holds while the program
    // writes.
    std::optional<testing::ScopedFileSizeLimit> fullDisk;
    bool enforced = true;
    // The final x answers the error window, after which the bill must be back on the screen.
    Worksheet w(std::string("{F2}{Down}P") + c.name + "{Enter}{F2}x", [&](Worksheet& s) {
      if (c.readOnly) {
        const std::filesystem::path locked = s.directory.path() / "LOCKED";
        std::filesystem::create_directory(locked);
        std::filesystem::permissions(
            locked, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        // The superuser writes anyway.
        enforced = !std::ofstream(locked / "probe");
      }
      if (c.planted) {
        s.directory.Write("VICTIM", "kept");
        std::filesystem::create_symlink(s.directory.path() / "VICTIM",
                                        s.directory.path() / "BILL.PDF");
      }
      // Set last, after the sample files have been copied, so that the limit meets the document
      // and not the preparation.
      if (c.fullDisk) fullDisk.emplace(4096);
    });
    fullDisk.reset();
    if (!enforced) continue;
    EXPECT_EQ(w.errorHeadline, c.headline) << c.name;
    EXPECT_EQ(w.Text(11, 3, 14), "1. Base Charge") << c.name;
    // The program must refuse the link at BILL.PDF; writing through it would have replaced the
    // text in VICTIM.
    if (c.planted) {
      EXPECT_EQ(w.directory.Read("VICTIM"), "kept");
    }
  }
}

// After FILE or PDF a note names the full path written, as after F5; a name
// cut to 8.3 is the name shown and written.
TEST(PrintPdf, TheMenuSaysWhereTheReportWent) {
  const struct {
    const char* keys;
    const char* file;
  } cases[] = {
      {"{F2}{Down}F{F2}", "TEMP.PRN"},
      {"{F2}{Down}P{F2}", "TEMP.PDF"},
      {"{F2}{Down}Fquarterly report.txt{Enter}{F2}", "QUARTERL.PRN"},
      {"{F2}{Down}Pquarterly report{Enter}{F2}", "QUARTERL.PDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    Worksheet w(std::string(kMediumBill) + c.keys);
    const std::string path =
        (std::filesystem::absolute(w.directory.path()).lexically_normal() / c.file).string();
    ASSERT_TRUE(std::filesystem::exists(path));
    EXPECT_NE(w.Row(9).find(" Report written to " + path + " "), std::string::npos) << w.Row(9);
    EXPECT_EQ(w.Row(14).find("PRINT MENU"), std::string::npos);
  }
  // A port prints no file: no note.
  Worksheet port(std::string(kMediumBill) + "{F2}{F2}");
  EXPECT_EQ(port.Row(9).find("written"), std::string::npos);
}

// An LPT port without a printer: after the error window, a note says what to set.
TEST(PrintPdf, APortWithoutAPrinterSaysWhatToSet) {
  Worksheet w(std::string(kMediumBill) + "{F2}{Down}{Right}{F2}x", [](Worksheet& s) {
    s.printers.failWith = 68;
    s.printers.advice = "set TORVE_LPT2";
  });
  EXPECT_NE(w.Row(9).find(" LPT2: set TORVE_LPT2 "), std::string::npos) << w.Row(9);
}

}  // namespace
}  // namespace torve
