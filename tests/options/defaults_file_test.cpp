/*
 * Checks how the program's defaults are written to DEFAULT.DAT and read back. Most tests put known
 * values into a TestProgram with Store, write or parse a file in its own directory, and compare
 * the bytes or the resulting program. DefaultsText builds the expected file from the four settings
 * and the name, each given as it stands in the file. Other tests cover loosely laid out files,
 * damaged ones and writes that fail.
 */
#include "options/defaults_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/runtime_error.h"
#include "tests/options/defaults_text.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

using testing::DefaultsText;
using testing::ErrorNumberOf;
using testing::TestProgram;
namespace fs = std::filesystem;

// The values in the order the file holds them. Customer names belong to the program's inputs, the
// other four to its settings.
struct Defaults {
  std::int16_t calcMethod;
  std::int16_t monitorType;
  std::int16_t printerPort;
  std::int16_t leftMargin;
  std::string customerName;
};

void Store(Program& program, const Defaults& values) {
  program.settings.calcMethod = values.calcMethod;
  program.settings.monitorType = values.monitorType;
  program.settings.printerPort = values.printerPort;
  program.settings.leftMargin = values.leftMargin;
  program.inputs.customerName = values.customerName;
}

// Uses EXPECT so that one run reports each field that differs; callers in loops add a trace to
// name the case.
void ExpectDefaults(const Program& program, const Defaults& values) {
  EXPECT_EQ(program.settings.calcMethod, values.calcMethod);
  EXPECT_EQ(program.settings.monitorType, values.monitorType);
  EXPECT_EQ(program.settings.printerPort, values.printerPort);
  EXPECT_EQ(program.settings.leftMargin, values.leftMargin);
  EXPECT_EQ(program.inputs.customerName, values.customerName);
}

TEST(DefaultsFile, IsWrittenByteForByteInItsFormat) {
  TestProgram t;
  Store(t.program, {2, 1, 3, -4, "Harbour Mill, Unit 7"});
  WriteDefaults(t.program);
  EXPECT_EQ(t.directory.Read("DEFAULT.DAT"),
            DefaultsText("2", "1", "3", "-4", "\"Harbour Mill, Unit 7\""));

  Store(t.program, {1, 2, 1, 0, ""});
  WriteDefaults(t.program);
  const std::string text = t.directory.Read("DEFAULT.DAT");
  EXPECT_EQ(text, DefaultsText("1", "2", "1", "0", "\"\""));
  EXPECT_EQ(text.substr(61, 49), "\"Calculation Method:  1=Standard, 2=Shortcut\",1\r\n");
}

// Control characters in the name (0x1A ended DOS text files) are left out of the file.
TEST(DefaultsFile, NoControlCharacterIsWritten) {
  TestProgram t;
  // 0x7F lies above the printable characters, so a test for codes below the blank alone would let
  // it through.
  Store(t.program, {1, 1, 1, 0, "\x01Q\aZ\x1a\x7f"});
  WriteDefaults(t.program);
  EXPECT_EQ(t.directory.Read("DEFAULT.DAT"), DefaultsText("1", "1", "1", "0", "\"QZ\""));
}

TEST(DefaultsFile, ReadsBackTheValuesWritten) {
  // The numbers reach both ends of the 16-bit range, and values such as method -1 or monitor 7
  // come back as stored, with no check of their meaning. The last name has just the 21 characters
  // that are kept.
  const Defaults cases[] = {
      {1, 1, 1, 0, "Sample Customer"},
      {2, 2, 3, 12, ""},
      {1, 7, 2, -5, "  Blanks kept  "},
      {-1, 0, 0, 32767, "A, B and C, Ltd."},
      {2, 1, 3, -32768, "21 characters exactly"},
  };
  for (const Defaults& values : cases) {
    TestProgram writer;
    Store(writer.program, values);
    WriteDefaults(writer.program);
    // A second program in its own directory gets only the file, so no value can survive in memory
    // and hide a failed read.
    TestProgram reader;
    reader.directory.Write("DEFAULT.DAT", writer.directory.Read("DEFAULT.DAT"));
    ReadDefaults(reader.program);
    SCOPED_TRACE(values.customerName);
    ExpectDefaults(reader.program, values);
  }
}

// The format quotes the name without escaping; a quote inside it is written
// doubled and read back as one, which leaves every quote-free file as it was.
TEST(DefaultsFile, ANameWithQuotesReadsBackUnchanged) {
  // A name of one quote is written as four: the opening one, the doubled one and the closing one.
  // The last name has a comma between quotes, which would look like the end of the field if the
  // quotes were not doubled.
  const std::string names[] = {"Joe \"Big Joe\" Ltd", "\"",       "\"\"",
                               "Ends in \"",          "\"Starts", "\",\""};
  for (const std::string& name : names) {
    TestProgram t;
    Store(t.program, {1, 1, 1, 0, name});
    WriteDefaults(t.program);
    // Overwrites all values, so those checked below can only come from the file.
    Store(t.program, {0, 0, 0, 0, "other"});
    ReadDefaults(t.program);
    EXPECT_EQ(t.program.inputs.customerName, name);
    EXPECT_EQ(t.program.settings.calcMethod, 1);
  }
  TestProgram t;
  Store(t.program, {1, 1, 1, 0, "Joe \"Big Joe\" Ltd"});
  WriteDefaults(t.program);
  EXPECT_EQ(t.directory.Read("DEFAULT.DAT"),
            DefaultsText("1", "1", "1", "0", "\"Joe \"\"Big Joe\"\" Ltd\""));
}

TEST(DefaultsFile, ALongCustomerNameIsCutTo21Characters) {
  TestProgram t;
  t.directory.Write("DEFAULT.DAT",
                    DefaultsText("1", "1", "2", "3", "\"Thirty Characters Long Name 30\""));
  // Reading cuts the name in memory only; the file loses the rest when it is next written.
  ReadDefaults(t.program);
  EXPECT_EQ(t.program.inputs.customerName, "Thirty Characters Lon");
  WriteDefaults(t.program);
  EXPECT_EQ(t.directory.Read("DEFAULT.DAT"),
            DefaultsText("1", "1", "2", "3", "\"Thirty Characters Lon\""));
}

// The reader goes by fields, not lines: quoted labels may hold commas, the
// lines may break anywhere, and nothing after the name is looked at.
TEST(DefaultsFile, ReadsFilesLaidOutOtherwise) {
  struct Case {
    const char* what;
    std::string text;
  };
  const std::string full = DefaultsText("2", "2", "3", "4", "\"Name\"");
  const std::string withoutLine7 = full.substr(0, full.rfind("\"Fuel"));
  // Each text holds the same eleven fields: a header, then five pairs of label and value. Commas
  // and line ends separate them alike, except inside quotes.
  const Case cases[] = {
      {"line 7 missing", withoutLine7},
      {"line 7 missing and no last line end", withoutLine7.substr(0, withoutLine7.size() - 2)},
      {"line 7 altered", withoutLine7 + "anything, at all\r\n\"unclosed\r\n"},
      {"commas in the labels",
       "\"Header, with a comma\"\r\n\"Method, 1 or 2\",2\r\n\"Screen, 1 or 2\",2\r\n"
       "\"LPT (1,2 or 3)\",3\r\n\"Indent,\",4\r\n\"Name,\",\"Name\"\r\n"},
      {"one line, blanks around the numbers",
       "\"Header\",\"Method\",  2 ,\"Screen\",2,\"Port\",\t3\t,\"Indent\",4,\"Name\",\"Name\""},
      {"line feeds only", "\"H\"\n\"M\",2\n\"S\",2\n\"P\",3\n\"I\",4\n\"N\",\"Name\"\n"},
      {"every field on its own line", "H\r\nM\r\n2\r\nS\r\n2\r\nP\r\n3\r\nI\r\n4\r\nN\r\nName\r\n"},
      {"an unquoted name loses its blanks", "H,M,2,S,2,P,3,I,4,N,   Name   \r\n"},
      {"text after a closing quote is dropped", "H,M,2,S,2,P,3,I,4,N,\"Name\" and more,x\r\n"},
  };
  for (const Case& c : cases) {
    TestProgram t;
    ParseDefaults(t.program, c.text);
    SCOPED_TRACE(c.what);
    ExpectDefaults(t.program, {2, 2, 3, 4, "Name"});
  }
}

TEST(DefaultsFile, ReadsEachSettingAsAWholeNumber) {
  struct Case {
    const char* field;
    std::int16_t value;
  };
  // Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Text that is no number counts as
  // 0 and is not an error.
  const Case cases[] = {
      {"7", 7}, {"-3", -3}, {"+2", 2}, {"2.5", 2}, {"3.5", 4}, {"1E1", 10}, {"\"2\"", 2}, {"x", 0},
  };
  for (const Case& c : cases) {
    TestProgram t;
    ParseDefaults(t.program, DefaultsText("1", c.field, "1", "0", "\"N\""));
    EXPECT_EQ(t.program.settings.monitorType, c.value) << c.field;
  }
}

TEST(DefaultsFile, AMissingOrDamagedFileRaisesItsErrorAndChangesNothing) {
  const std::string full = DefaultsText("2", "2", "3", "4", "\"Name\"");
  const std::size_t nameField = full.find("\"Name\"");
  struct Case {
    const char* what;
    std::string text;
  };
  // A name field that is not there is an error, unlike an empty name in quotes. The two cuts at
  // the name differ by the comma after its label. Numbers outside 16 bits raise the same error as
  // a file that ends early.
  const Case cases[] = {
      {"empty", ""},
      {"blank lines only", "\r\n  \r\n"},
      {"ends before the name", full.substr(0, nameField)},
      {"ends after the label of the name", full.substr(0, nameField - 1)},
      {"ends in the middle", full.substr(0, full.size() / 2)},
      {"a setting too large for 16 bits", DefaultsText("2", "40000", "3", "4", "\"Name\"")},
      {"a setting too small for 16 bits", DefaultsText("2", "2", "3", "-32769", "\"Name\"")},
  };
  for (const Case& c : cases) {
    TestProgram t;
    // These values differ from those in the files, so a partial load would show. With -32769 as
    // the indent, three good settings come before the bad one, and still none may be stored.
    Store(t.program, {1, 1, 1, 0, "Before"});
    t.directory.Write("DEFAULT.DAT", c.text);
    EXPECT_EQ(ErrorNumberOf([&] { ReadDefaults(t.program); }), kErrorInputPastEnd) << c.what;
    ExpectDefaults(t.program, {1, 1, 1, 0, "Before"});
  }

  TestProgram t;
  EXPECT_EQ(ErrorNumberOf([&] { ReadDefaults(t.program); }), kErrorFileNotFound);
}

TEST(DefaultsFile, AFailedWriteKeepsTheStoredDefaults) {
  TestProgram t;
  const std::string stored = DefaultsText("2", "2", "3", "4", "\"Stored\"");
  // Neither the folder nor the file may be written (a writable file in a
  // read-only folder is rewritten in place).
  const fs::path file = t.directory.Write("DEFAULT.DAT", stored);
  fs::permissions(file, fs::perms::owner_read);
  // Without write permission no new file can be made in the directory; the execute permission
  // stays because reaching a file inside needs it.
  fs::permissions(t.directory.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // Root is not bound by permission bits, so the write would succeed and the test would prove
  // nothing.
  if (std::ofstream(t.directory.path() / "probe").is_open()) {
    GTEST_SKIP() << "a read-only directory is writable here (running as root)";
  }
  Store(t.program, {1, 1, 1, 0, "New"});
  EXPECT_EQ(ErrorNumberOf([&] { WriteDefaults(t.program); }), kErrorPermissionDenied);
  fs::permissions(t.directory.path(), fs::perms::owner_all);
  EXPECT_EQ(t.directory.Read("DEFAULT.DAT"), stored);
  // One entry means that the failed write left no second file behind.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.directory.path()), fs::directory_iterator()), 1);
}

TEST(DefaultsFile, WritingReplacesTheFileWhateverTheCaseOfItsName) {
  TestProgram t;
  t.directory.Write("default.dat", DefaultsText("2", "2", "3", "4", "\"Old\""));
  ReadDefaults(t.program);
  t.program.inputs.customerName = "New";
  WriteDefaults(t.program);
  EXPECT_EQ(t.directory.Read("default.dat"), DefaultsText("2", "2", "3", "4", "\"New\""));
  // Where file names are case-sensitive, writing to DEFAULT.DAT instead of the file found would
  // leave two entries.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.directory.path()), fs::directory_iterator()), 1);
}

TEST(DefaultsFile, TheSampleFileIsInItsOwnFormat) {
  TestProgram t;
  t.directory.CopySampleData();
  ReadDefaults(t.program);
  EXPECT_EQ(t.program.settings.calcMethod, 1);
  EXPECT_EQ(t.program.settings.monitorType, 1);
  EXPECT_EQ(t.program.settings.printerPort, 1);
  EXPECT_EQ(t.program.inputs.customerName, "Sample Customer");
  // Writing out what was read must give the sample byte for byte, which also covers the left
  // margin, not checked by itself above.
  EXPECT_EQ(DefaultsFileText(t.program), t.directory.Read("DEFAULT.DAT"));
}

}  // namespace
}  // namespace torve
