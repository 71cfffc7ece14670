#pragma once

#include "rates/rate_family_loader.h"
#include "state/constants.h"
#include "state/program_settings.h"
#include "state/rate_data.h"
#include "tests/support/test_program.h"

namespace torve::compare_testing {

// The sample family of data/, loaded as the program loads it.
struct SampleFamily : testing::TestProgram {
  SampleFamily() {
    directory.CopySampleData();
    LoadRateFamily(program, "FILZR.DAT");
  }
  const RateData& rates() const { return program.rates; }
  ProgramSettings settings(std::int16_t method = METHOD_STANDARD) const {
    ProgramSettings s = program.settings;
    s.calcMethod = method;
    return s;
  }
};

}  // namespace torve::compare_testing
