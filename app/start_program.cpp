/*
 * Resets the program's records, runs the start-up steps in a fixed order and hands over to the
 * main loop. The steps up to the first bill share one try block, so a RuntimeError or a failed
 * allocation there leads to the startup error screen. Other exceptions, and those from the main
 * loop, pass to the caller.
 */
#include "app/start_program.h"

#include <new>
#include <utility>

#include "app/error_screen.h"
#include "app/main_loop.h"
#include "billing/recalculate.h"
#include "options/title_screen.h"
#include "platform/runtime_error.h"
#include "ui/main_screen.h"

namespace torve {

// Replaces the inputs as a whole but carries the customer name over.
void SetStartValues(Program& program) {
  // The start values are the records' own initial values, set in one place:
  // state/bill_inputs.h, state/program_settings.h and state/working_state.h.
  program.inputs = BillInputs{.customerName = std::move(program.inputs.customerName)};
  // Copies just the named fields, so the other settings and state keep what they hold.
  const ProgramSettings settings;
  program.settings.calcMethod = settings.calcMethod;
  program.settings.printFileName = settings.printFileName;
  program.settings.pdfFileName = settings.pdfFileName;
  const WorkingState state;
  program.state.rateNames = state.rateNames;
  program.state.minAllowedRate = state.minAllowedRate;
  program.state.maxAllowedRate = state.maxAllowedRate;
  program.state.versionText = state.versionText;
}

void StartProgram(Program& program) {
  SetStartValues(program);
  try {
    ShowTitleScreen(program);
    program.settings.printDestination = program.settings.printerPort;
    DrawMainScreen(program);
    RecalculateBill(program);
  } catch (const RuntimeError& error) {
    ShowStartupErrorScreen(program, error.number(), error.file());
  } catch (const std::bad_alloc&) {
    ShowStartupErrorScreen(program, kErrorOutOfMemory);
  }
  program.state.currentField = 0;
  program.state.lastKey = 0;
  RunMainLoop(program);
}

}  // namespace torve
