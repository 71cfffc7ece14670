#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/cli_runner.h"

namespace torve {
namespace {

using cli_testing::CliRun;
using cli_testing::RunTorve;

const std::string kData = TORVE_SOURCE_DIR "/data";

// The histogram and the shaving curve in every picture format: the file's
// own signature, and the SVG's description naming what was drawn.
TEST(AnalysisPictures, ImpactAndWhatIfDrawEveryFormat) {
  struct Case {
    const char* format;
    std::string signature;
  };
  const Case cases[] = {{"png", "\x89PNG\r\n\x1a\n"}, {"pdf", "%PDF-"}, {"svg", "<?xml"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const CliRun impact = RunTorve({"impact", "--dir", kData, "--proposed", kData + "/proposed",
                                    "--format", c.format, kData + "/proposed/customers.csv"});
    ASSERT_EQ(impact.status, 0) << impact.err;
    EXPECT_EQ(impact.out.substr(0, c.signature.size()), c.signature);
    const CliRun whatif = RunTorve({"whatif", "--dir", kData, "--demand", "100", "--energy",
                                    "30000", "--step", "5", "--format", c.format});
    ASSERT_EQ(whatif.status, 0) << whatif.err;
    EXPECT_EQ(whatif.out.substr(0, c.signature.size()), c.signature);
  }
  const CliRun svg = RunTorve({"impact", "--dir", kData, "--proposed", kData + "/proposed",
                               "--format", "svg", kData + "/proposed/customers.csv"});
  // Five customers: one from -1 to 0 % (Riverside Clinic), four from 0 to 5 %.
  EXPECT_NE(svg.out.find("<title>Bill change of 5 customers"), std::string::npos);
  EXPECT_NE(svg.out.find("-5 to 0 1.00; 0 to 5 4.00;"), std::string::npos)
      << svg.out.substr(0, 400);
  const CliRun curve = RunTorve({"whatif", "--dir", kData, "--demand", "100", "--energy", "30000",
                                 "--step", "5", "--format", "svg"});
  // 30 kW is the least demand Medium allows: below it the cheapest is Small's.
  EXPECT_NE(curve.out.find("25 3274.67 (the cheapest rate changes);"), std::string::npos)
      << curve.out.substr(0, 600);
}

}  // namespace
}  // namespace torve
