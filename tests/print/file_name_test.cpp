#include <gtest/gtest.h>

#include <string>

#include "print/print_menu.h"

namespace torve {
namespace {

struct NameCase {
  const char* typed;
  const char* defaultExtension;
  const char* cleaned;
};

const NameCase kNameCases[] = {
    {"my report.txt", "PRN", "MYREPORT.PRN"},
    {"quarterlyreport", "PRN", "QUARTERL.PRN"},
    {"c:\\bills\\", "PRN", "C:\\BILLS\\TEMP.PRN"},
    {"a:", "PRN", "A:TEMP.PRN"},
    {"", "PRN", "TEMP.PRN"},
    {"d:\\old.dir\\bill", "PRN", "D:\\OLD.PRN"},
    {"TEMP.PRN", "PRN", "TEMP.PRN"},
    {"bill", "PRN", "BILL.PRN"},
    // Every character of the removed set goes, wherever it stands.
    {"a b[c]d;e,fg?h*i^j+k=l<m>n|o", "PRN", "ABCDEFGH.PRN"},
    {"[];,?*^+=<>|", "PRN", "TEMP.PRN"},
    {" x ", "PRN", "X.PRN"},
    // Directories and drives stay as typed, only the file-name part is cut.
    {"reports\\longfilename", "PRN", "REPORTS\\LONGFILE.PRN"},
    {"verylongdirectoryname\\x", "PRN", "VERYLONGDIRECTORYNAME\\X.PRN"},
    {"\\", "PRN", "\\TEMP.PRN"},
    // "/" separates directories as "\" does; each part is cleaned the same way.
    {"reports/northgate", "PRN", "REPORTS/NORTHGAT.PRN"},
    {"reports/my bill.txt", "PRN", "REPORTS/MYBILL.PRN"},
    {"/tmp/quotes/", "PRN", "/TMP/QUOTES/TEMP.PRN"},
    {"c:/bills\\may", "PRN", "C:/BILLS\\MAY.PRN"},
    {"longdirectory/x", "PRN", "LONGDIRECTORY/X.PRN"},
    {"12345678", "PRN", "12345678.PRN"},
    {"123456789", "PRN", "12345678.PRN"},
    // The default extension: only what follows its first "." counts; blanks
    // at its ends go; an empty one keeps the typed extension, never shortened.
    {"bill.txt", ".LST", "BILL.LST"},
    {"bill.txt", "A.B.C", "BILL.B.C"},
    {"bill.txt", " TXT ", "BILL.TXT"},
    {"bill.longext", "", "BILL.LONGEXT"},
    // Control characters never reach a file name; letters of the code page
    // become its capitals where it has them (\x82 e acute, \xA4 n tilde, \x85
    // a grave without a capital).
    {"q\x01z", "PRN", "QZ.PRN"},
    {"\x07\x0c\x1a\x7f", "PRN", "TEMP.PRN"},
    {"caf\x82", "PRN", "CAF\x90.PRN"},
    {"ma\xa4" "ana\x85", "PRN", "MA\xa5" "ANA\x85.PRN"},
    {"bill", "", "BILL."},
    {".hidden", "PRN", "TEMP.PRN"},
    {"a.b.c", "", "A.B.C"},
};

TEST(NormaliseFileName, CleansTypedNames) {
  for (const NameCase& c : kNameCases) {
    std::string name = c.typed;
    NormaliseFileName(name, c.defaultExtension);
    EXPECT_EQ(name, c.cleaned) << "typed \"" << c.typed << "\", default \"" << c.defaultExtension
                               << "\"";
  }
}

TEST(NormaliseFileName, KeepsCharactersOutsideTheRemovedSet) {
  std::string name = "b:x-y_z!";
  NormaliseFileName(name, "PRN");
  EXPECT_EQ(name, "B:X-Y_Z!.PRN");
  std::string cleaned = name;
  NormaliseFileName(cleaned, "PRN");
  EXPECT_EQ(cleaned, name) << "a cleaned name is cleaned again to itself";
}

}  // namespace
}  // namespace torve
