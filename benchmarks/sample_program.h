#pragma once

#include <filesystem>
#include <string_view>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/scripted_terminal.h"
#include "platform/video_memory.h"
#include "state/program.h"

namespace torve::bench {

// A program on the scripted terminal with the sample family loaded, working in
// a temporary copy of data/.
class SampleProgram {
 public:
  SampleProgram();
  ~SampleProgram();
  SampleProgram(const SampleProgram&) = delete;
  SampleProgram& operator=(const SampleProgram&) = delete;

  // Types demand and energy as the worksheet would, with the rate and method given.
  void SetBill(std::int32_t demandKw, std::int32_t energyKwh, std::int16_t rate,
               std::int16_t method);

  std::filesystem::path directory;
  VideoMemory video;
  Console console{video};
  ScriptedKeyboard keyboard;
  ScriptedClock clock;
  RecordingSpeaker speaker;
  DosFileSystem files;
  RecordingPrinterPorts printers;
  Program program;
};

}  // namespace torve::bench
