/*
 * Builds the ready-to-use program the benchmarks share: a private copy of the data directory, a
 * scripted platform working in it, and a loaded rate family with the main screen drawn. SetBill
 * then changes the bill and recalculates it.
 */
#include "benchmarks/sample_program.h"

#include <random>
#include <string>

#include "app/start_program.h"
#include "billing/recalculate.h"
#include "options/defaults_file.h"
#include "rates/rate_family_loader.h"
#include "state/constants.h"
#include "ui/main_screen.h"

namespace torve::bench {

namespace fs = std::filesystem;

// The random number in the name keeps concurrent runs apart. Subdirectories of data are not
// copied.
SampleDirectory::SampleDirectory() {
  std::random_device random;
  directory = fs::temp_directory_path() / ("torve-bench-" + std::to_string(random()));
  fs::create_directory(directory);
  for (const auto& entry : fs::directory_iterator(fs::path(TORVE_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), directory / entry.path().filename());
  }
}

SampleDirectory::~SampleDirectory() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code error;
  fs::remove_all(directory, error);
}

// Bases are built in declaration order, so the directory is filled before the platform receives
// it, and the platform exists before program takes its services.
SampleProgram::SampleProgram() : ScriptedPlatform(directory), program(services()) {
  SetStartValues(program);
  ReadDefaults(program);
  LoadRateFamily(program, "FILZR.DAT");
  program.settings.monitorType = MONITOR_COLOUR;
  DrawMainScreen(program);
  RecalculateBill(program);
}

// Number and text are set together so that the two forms of each field agree.
void SampleProgram::SetBill(std::int32_t demandKw, std::int32_t energyKwh, std::int16_t rate,
                            std::int16_t method) {
  program.inputs.billingDemandKw = demandKw;
  program.inputs.billingDemandText = std::to_string(demandKw);
  program.inputs.energyKwh = energyKwh;
  program.inputs.energyText = std::to_string(energyKwh);
  program.inputs.selectedRate = rate;
  program.settings.calcMethod = method;
  RecalculateBill(program);
}

}  // namespace torve::bench
