#pragma once

#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/keyboard.h"
#include "platform/printer_ports.h"
#include "platform/speaker.h"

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

}  // namespace torve
