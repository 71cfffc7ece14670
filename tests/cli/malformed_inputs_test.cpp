#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"
#include "tests/support/test_program.h"

namespace torve {
namespace {

const std::string kFixtures = TORVE_SOURCE_DIR "/tests/cli/malformed/";

// Malformed inputs, each with its exit status, rows and messages as written
// in expected/ (case N of table.txt: expected/NN.txt). The release build and
// the sanitizer build both run this table, so they give the same status and
// the same bytes; the sanitizers see nothing on the way.
TEST(MalformedInputs, GiveTheirStatusRowsAndMessagesInEveryBuild) {
  testing::TempDirectory data;
  data.CopySampleData();
  std::istringstream table(testing::FileContents(kFixtures + "table.txt"));
  int number = 0;
  for (std::string line; std::getline(table, line);) {
    ++number;
    SCOPED_TRACE(line);
    std::istringstream words(line);
    std::string file;
    words >> file;
    std::vector<std::string> arguments = {"batch", "--dir", data.path().string()};
    for (std::string option; words >> option;) arguments.push_back(option);
    if (file.ends_with(".jsonl")) arguments.insert(arguments.end(), {"--input-format", "jsonl"});
    // On standard input, so that no message names the file's path.
    arguments.push_back("-");
    const cli_testing::CliRun run =
        cli_testing::RunTorve(arguments, testing::FileContents(kFixtures + file));
    const std::string got =
        "status " + std::to_string(run.status) + "\n" + run.out + "--- stderr\n" + run.err;
    char name[16];
    std::snprintf(name, sizeof name, "%02d.txt", number);
    EXPECT_EQ(got, testing::FileContents(kFixtures + "expected/" + name));
  }
  EXPECT_EQ(number, 16);
}

}  // namespace
}  // namespace torve
