#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "app/start_program.h"
#include "tests/support/test_program.h"

namespace torve::app_testing {

// The worksheet as a user meets it: a program started on a copy of the sample
// family in data/, given these keys and run until they are spent. onWait sees
// the screen at every key wait, with the number of keys delivered so far.
struct SampleWorksheet : testing::TestProgram {
  explicit SampleWorksheet(std::string_view keys,
                           std::function<void(SampleWorksheet&, int)> onWait = {}) {
    directory.CopySampleData();
    Keys(keys);
    if (onWait) keyboard.OnWait([this, onWait](int delivered) { onWait(*this, delivered); });
    Run([&] { StartProgram(program); });
  }
  std::int16_t field() const { return program.state.currentField; }
};

}  // namespace torve::app_testing
