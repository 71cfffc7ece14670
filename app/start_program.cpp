#include "app/start_program.h"

#include <new>

#include "app/error_screen.h"
#include "app/main_loop.h"
#include "billing/recalculate.h"
#include "options/title_screen.h"
#include "platform/runtime_error.h"
#include "state/constants.h"
#include "ui/main_screen.h"

namespace torve {

void SetStartValues(Program& program) {
  BillInputs& inputs = program.inputs;
  inputs.billingDemandText = "5";
  inputs.billingDemandKw = 5;
  inputs.energyKwh = 0;
  inputs.energyText = "0";
  inputs.excessReactiveText = "0";
  inputs.excessReactiveRkva = 0;
  inputs.taxPercentText = "0";
  inputs.taxPercent = 0;
  program.settings.printFileName = "TEMP.PRN";
  program.state.rateNames = {"", "Small", "Medium", "Large", "HLF"};
  inputs.selectedRate = RATE_SMALL;
  program.state.minAllowedRate = RATE_SMALL;
  program.state.maxAllowedRate = RATE_SMALL;
  inputs.hoursInMonth = 720;
  inputs.hoursInMonthText = "720";
  program.settings.calcMethod = METHOD_STANDARD;
  program.state.versionText = "1.01";
}

void StartProgram(Program& program) {
  SetStartValues(program);
  try {
    ShowTitleScreen(program);
    program.settings.printDestination = program.settings.printerPort;
    DrawMainScreen(program);
    RecalculateBill(program);
  } catch (const RuntimeError& error) {
    ShowStartupErrorScreen(program, error.number());
  } catch (const std::bad_alloc&) {
    ShowStartupErrorScreen(program, kErrorOutOfMemory);
  }
  program.state.currentField = 0;
  program.state.lastKey = 0;
  RunMainLoop(program);
}

}  // namespace torve
