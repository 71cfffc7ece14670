#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/speaker.h"
#include "platform/video_memory.h"
#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"
#include "state/working_state.h"

namespace torve {

// The platform services a program runs on.
struct Platform {
  Console& console;
  Keyboard& keyboard;
  Clock& clock;
  Speaker& speaker;
  DosFileSystem& files;
  PrinterPorts& printers;
};

// The one program context: every record of the run and the platform under it.
// Operations take it by reference; nothing else is shared.
struct Program {
  explicit Program(Platform services) : platform(services) {}

  Console& console() { return platform.console; }
  VideoMemory& video() { return platform.console.video(); }
  Keyboard& keyboard() { return platform.keyboard; }
  Clock& clock() { return platform.clock; }
  Speaker& speaker() { return platform.speaker; }
  DosFileSystem& files() { return platform.files; }
  PrinterPorts& printers() { return platform.printers; }

  Platform platform;
  BillInputs inputs;
  ProgramSettings settings;
  WorkingState state;
  RateData rates;
  BillResult bill;
  ScreenAttributes attributes;
};

}  // namespace torve
