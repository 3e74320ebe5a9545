// Benchmarks: building the map list, the start-up to the first frame, and
// one picker key with its frame for the terminal, with small and large map
// directories. A picker key must cost the same whatever the length of the list.
#include <benchmark/benchmark.h>

#include "app/run_fstarter.h"
#include "bench_support.h"
#include "console/console_device.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/map_picker.h"
#include "support/program_state.h"

namespace {

// A device that ends the program at the first key: the frame is shown then.
class FirstFrameOnly : public ConsoleDevice {
 public:
  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override { return KeyPress::Character(27); }
};

void BuildMapListBench(benchmark::State& state) {
  EnterGameDirectory(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    ResetProgramState();
    BuildMapList();
    benchmark::DoNotOptimize(MapList.FirstMap);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BuildMapListBench)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void StartUpToFirstFrame(benchmark::State& state) {
  EnterGameDirectory(static_cast<int>(state.range(0)));
  FirstFrameOnly device;
  for (auto _ : state) {
    ResetProgramState();
    AttachConsoleDevice(&device);
    StartUp();
  }
  AttachConsoleDevice(nullptr);
}
BENCHMARK(StartUpToFirstFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

// One iteration is two keys: Down and Up, or PgDn and PgUp, from the top.
void PickerKeys(benchmark::State& state, KeyPress forth, KeyPress back) {
  EnterGameDirectory(static_cast<int>(state.range(0)));
  ResetProgramState();
  BuildMapList();
  AlternatingKeys device(state, forth, back);
  AttachConsoleDevice(&device);
  PickMap();
  AttachConsoleDevice(nullptr);
}
void PickerDownUp(benchmark::State& state) {
  PickerKeys(state, KeyPress::Extended(80), KeyPress::Extended(72));
}
void PickerPgDnPgUp(benchmark::State& state) {
  PickerKeys(state, KeyPress::Extended(81), KeyPress::Extended(73));
}
BENCHMARK(PickerDownUp)->Arg(100)->Arg(100000);
BENCHMARK(PickerPgDnPgUp)->Arg(100)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
