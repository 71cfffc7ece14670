#pragma once

#include "platform/next_key_keyboard.h"
#include "platform/platform.h"
#include "platform/video_memory.h"
#include "state/bill_inputs.h"
#include "state/bill_result.h"
#include "state/program_settings.h"
#include "state/rate_data.h"
#include "state/working_state.h"

namespace torve {

// The one program context: every record of the run and the platform under it.
// Operations take it by reference; nothing else is shared.
struct Program {
  explicit Program(Platform services) : platform(services) {}

  Console& console() { return platform.console; }
  VideoMemory& video() { return platform.console.video(); }
  NextKeyKeyboard& keyboard() { return keys; }
  Clock& clock() { return platform.clock; }
  Speaker& speaker() { return platform.speaker; }
  DosFileSystem& files() { return platform.files; }
  PrinterPorts& printers() { return platform.printers; }

  Platform platform;
  NextKeyKeyboard keys{platform.keyboard};
  BillInputs inputs;
  ProgramSettings settings;
  WorkingState state;
  RateData rates;
  BillResult bill;
  ScreenAttributes attributes;
};

}  // namespace torve
