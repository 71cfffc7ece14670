#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "benchmarks/sample_program.h"
#include "billing/recalculate.h"
#include "platform/frame_writer.h"
#include "platform/terminal_description.h"
#include "screen/numeric_value.h"

namespace torve::bench {
namespace {

// The bytes a keystroke's frame costs on the terminal and the time to make
// them: the frame writer between the in-memory screen and a byte sink, with
// the codes of xterm-256color in UTF-8.
class Presenter {
 public:
  explicit Presenter(const VideoMemory& video)
      : video_(video),
        description_(DescribeTerminal("xterm-256color", true)),
        writer_(description_.codes, description_.glyphs),
        cells_(VideoMemory::kVisibleCells) {}

  // Bytes of the frame that brings the terminal up to date.
  std::size_t Present(CursorPlace cursor = {}) {
    for (int offset = 0; offset < VideoMemory::kVisibleCells; ++offset) {
      cells_[offset] = video_.AtOffset(offset);
    }
    Frame frame;
    frame.cells = cells_;
    frame.cursor = cursor;
    return writer_.Render(frame).size();
  }
  void Invalidate() { writer_.Invalidate(); }

 private:
  const VideoMemory& video_;
  TerminalDescription description_;
  FrameWriter writer_;
  std::vector<Cell> cells_;
};

// Right and Left in the rate field (Medium and Large at 510 kW): the bill
// recalculated, redrawn and presented.
void BM_PresentRateStep(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(510, 150000, 2, 1);
  Presenter presenter(sample.video);
  presenter.Present();
  std::size_t bytes = 0;
  std::int16_t rate = 2;
  for (auto _ : state) {
    rate = rate == 2 ? 3 : 2;
    sample.program.inputs.selectedRate = rate;
    RecalculateBill(sample.program);
    bytes += presenter.Present();
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentRateStep)->Repetitions(5)->ReportAggregatesOnly(true);

// A character typed into a field and taken back: one cell and the cursor.
void BM_PresentCharacterEcho(benchmark::State& state) {
  SampleProgram sample;
  Presenter presenter(sample.video);
  presenter.Present({2, 24, CursorLook::kUnderline});
  std::size_t bytes = 0;
  bool typed = false;
  for (auto _ : state) {
    typed = !typed;
    sample.video.Put(VideoMemory::Offset(2, 24), typed ? 'x' : ' ', 0x0E);
    bytes += presenter.Present({2, typed ? 25 : 24, CursorLook::kUnderline});
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentCharacterEcho)->Repetitions(5)->ReportAggregatesOnly(true);

// The whole screen after a resize.
void BM_PresentWholeScreen(benchmark::State& state) {
  SampleProgram sample;
  sample.SetBill(250, 50000, 2, 1);
  Presenter presenter(sample.video);
  std::size_t bytes = 0;
  for (auto _ : state) {
    presenter.Invalidate();
    bytes += presenter.Present();
  }
  state.counters["bytes_per_frame"] =
      benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PresentWholeScreen)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
}  // namespace torve::bench
