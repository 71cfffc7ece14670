#include <benchmark/benchmark.h>

#include <filesystem>
#include <random>

#include "app/start_program.h"
#include "platform/console.h"
#include "platform/dos_files.h"
#include "platform/scripted_terminal.h"
#include "state/program.h"

namespace torve::bench {
namespace {

namespace fs = std::filesystem;

// Start-up to the first key wait: defaults, catalogue search, family loading,
// the main screen and the first bill. The single family's pause of 0.3 s runs
// on the scripted clock and costs nothing here.
void BM_StartUpToFirstKeyWait(benchmark::State& state) {
  std::random_device random;
  const fs::path directory =
      fs::temp_directory_path() / ("torve-start-" + std::to_string(random()));
  fs::create_directory(directory);
  for (const auto& entry : fs::directory_iterator(fs::path(TORVE_SOURCE_DIR) / "data")) {
    if (entry.is_regular_file()) fs::copy_file(entry.path(), directory / entry.path().filename());
  }
  DosFileSystem files(directory);
  for (auto _ : state) {
    VideoMemory video;
    Console console(video);
    ScriptedKeyboard keyboard;
    ScriptedClock clock;
    RecordingSpeaker speaker;
    RecordingPrinterPorts printers;
    Program program(Platform{console, keyboard, clock, speaker, files, printers});
    try {
      StartProgram(program);
    } catch (const ScriptExhausted&) {
    }
    benchmark::DoNotOptimize(video.At(2, 56));
  }
  std::error_code error;
  fs::remove_all(directory, error);
}
BENCHMARK(BM_StartUpToFirstKeyWait)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace torve::bench
