#pragma once

#include <filesystem>

#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/platform.h"
#include "platform/scripted_terminal.h"
#include "platform/video_memory.h"

namespace torve {

// The platform that tests, benchmarks and fuzz targets run a program on: the
// screen in memory, keys from a script, a clock that moves only when asked,
// a speaker and printers that note what they get, and DOS files in the given
// directory.
struct ScriptedPlatform {
  explicit ScriptedPlatform(const std::filesystem::path& directory) : files(directory) {}

  Platform services() { return Platform{console, keyboard, clock, speaker, files, printers}; }

  VideoMemory video;
  Console console{video};
  ScriptedKeyboard keyboard;
  ScriptedClock clock;
  RecordingSpeaker speaker;
  DosFileSystem files;
  RecordingPrinterPorts printers;
};

}  // namespace torve
