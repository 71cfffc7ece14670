#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>

#include "platform/scripted_platform.h"
#include "state/program.h"

namespace torve::bench {

// A copy of the sample family in data/ in a temporary directory, removed
// with the object.
struct SampleDirectory {
  SampleDirectory();
  ~SampleDirectory();
  SampleDirectory(const SampleDirectory&) = delete;
  SampleDirectory& operator=(const SampleDirectory&) = delete;

  std::filesystem::path directory;
};

// A program on the scripted platform with the sample family loaded, working
// in its own copy of data/.
class SampleProgram : public SampleDirectory, public ScriptedPlatform {
 public:
  SampleProgram();

  // Types demand and energy as the worksheet would, with the rate and method given.
  void SetBill(std::int32_t demandKw, std::int32_t energyKwh, std::int16_t rate,
               std::int16_t method);

  Program program;
};

}  // namespace torve::bench
