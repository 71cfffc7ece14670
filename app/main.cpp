/*
 * Runs torve as the command line or as the full-screen worksheet, as the arguments decide. The
 * worksheet ends by throwing ProgramEnd, whose status and texts are kept in variables that outlive
 * the terminal. They are printed once the terminal is closed, so that they land on the shell's
 * screen.
 */
#include <cstdio>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/start_program.h"
#include "cli/command_line.h"
#include "platform/clock.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/ncurses_terminal.h"
#include "platform/presenting_clock.h"
#include "platform/runtime_error.h"
#include "platform/spooler_printer_ports.h"
#include "platform/standard_streams.h"
#include "platform/video_memory.h"
#include "platform/visible_text.h"
#include "server/serve_command.h"
#include "state/program.h"

int main(int argc, char** argv) {
  using namespace torve;
  StandInForClosedStandardStreams();
  FailWritesPastTheFileSizeLimit();
  // With arguments torve is the command line; without, or with --dir alone,
  // the worksheet.
  const std::optional<std::string> worksheetDirectory = cli::WorksheetDirectory(argc, argv);
  // torve alone has argc 1 and goes on to the worksheet; arguments that give no worksheet
  // directory go to the command line.
  if (argc > 1 && !worksheetDirectory) {
    // The last resort: every failure has its own message and status below
    // this, so nothing is meant to reach it.
    try {
      return cli::RunCommandLine(argc, argv, std::cin, std::cout, std::cerr,
                                 {server::AddServeCommand}, StandardOutputIsTerminal());
    } catch (const std::exception& error) {
      std::fprintf(stderr, "torve: %s\n", VisiblyEscaped(error.what()).c_str());
    } catch (...) {
      std::fputs("torve: an unexpected failure\n", stderr);
    }
    return 1;
  }
  if (worksheetDirectory) {
    std::error_code error;
    // Changed before DosFileSystem is made on ".", so that the worksheet works in the given
    // directory.
    std::filesystem::current_path(*worksheetDirectory, error);
    if (error) {
      std::fprintf(stderr, "torve: %s: %s\n", VisiblyEscaped(*worksheetDirectory).c_str(),
                   error.message().c_str());
      return 1;
    }
  }
  SystemClock systemClock;
  VideoMemory video;
  Console console(video);
  DosFileSystem files(".");
  SpoolerPrinterPorts printers;
  int status = 0;
  std::string farewell;
  std::string errorReport;
  try {
    NcursesTerminal terminal(console, systemClock);
    // The screen is shown whenever the program pauses on the clock.
    PresentingClock clock(systemClock, terminal);
    Program program(Platform{console, terminal, clock, terminal, files, printers});
    // Caught inside the terminal's scope, so that Close still runs on it; the outer handler prints
    // only after the terminal has been destroyed.
    try {
      StartProgram(program);
    } catch (const ProgramEnd& end) {
      status = end.exitStatus;
      farewell = end.farewell;
      errorReport = end.errorReport;
    }
    terminal.Close();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "torve: %s\n", VisiblyEscaped(error.what()).c_str());
    return 1;
  }
  std::fputs(farewell.c_str(), stdout);
  // Flushed first, so that the farewell comes before the error report where both go to the same
  // place.
  std::fflush(stdout);
  std::fputs(errorReport.c_str(), stderr);
  return status;
}
