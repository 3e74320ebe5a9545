// Benchmarks: building the map list, the start-up to the first frame, and
// one picker key, with small and large map directories. A picker key must
// cost the same whatever the length of the list.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "maps/map_list.h"
#include "maps/map_picker.h"
#include "menu/main_menu.h"
#include "menu/match_settings.h"
#include "menu/program_state.h"
#include "platform/console_device.h"

namespace {

// A game directory with `count` maps, made once per count and entered.
void EnterGameDirectory(int count) {
  static std::map<int, std::string> made;
  auto found = made.find(count);
  if (found == made.end()) {
    std::string path = (std::filesystem::temp_directory_path() / "fstarter-bench-XXXXXX").string();
    if (mkdtemp(path.data()) == nullptr) std::abort();
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "/M%06d.MAP", i);
      const int fd = open((path + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
      if (fd < 0) std::abort();
      close(fd);
    }
    FILE* cfg = std::fopen((path + "/duke3d.cfg").c_str(), "wb");
    if (cfg == nullptr) std::abort();
    std::fputs("PlayerName = \"Bench\"\r\n", cfg);
    std::fclose(cfg);
    found = made.emplace(count, path).first;
  }
  std::filesystem::current_path(found->second);
}

// Keys for the picker: `first` and `second` in turn, one pair per
// iteration, then ESC when the benchmark has run long enough.
class AlternatingKeys : public ConsoleDevice {
 public:
  AlternatingKeys(benchmark::State& state, KeyPress first, KeyPress second)
      : state_(state), keys_{first, second} {}
  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override {
    if (next_ % 2 == 0 && !state_.KeepRunning()) return KeyPress::Character(27);
    return keys_[next_++ % 2];
  }

 private:
  benchmark::State& state_;
  KeyPress keys_[2];
  long next_ = 0;
};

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
