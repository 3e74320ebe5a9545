// Benchmarks: one key on the main menu, from the key to the bytes for the
// terminal: the main loop, DrawValues (every value is drawn again on every
// key) and the frame writer's diff of the screen memory.
#include <benchmark/benchmark.h>

#include "app/run_fstarter.h"
#include "bench_support.h"
#include "screens/main_menu.h"
#include "support/program_state.h"

namespace {

// One iteration is two keys, `forth` and `back`, on the main menu.
void MenuKeys(benchmark::State& state, KeyPress forth, KeyPress back) {
  EnterGameDirectory(0);
  ResetProgramState();
  AlternatingKeys device(state, forth, back);
  AttachConsoleDevice(&device);
  StartUp();
  MainMenuLoop();
  AttachConsoleDevice(nullptr);
  state.SetItemsProcessed(state.iterations() * 2);
}

// The highlight from the players' item to the episode and back.
void MenuDownUp(benchmark::State& state) {
  MenuKeys(state, KeyPress::Extended(80), KeyPress::Extended(72));
}
// The number of players up and down.
void MenuRightLeft(benchmark::State& state) {
  MenuKeys(state, KeyPress::Extended(77), KeyPress::Extended(75));
}
BENCHMARK(MenuDownUp);
BENCHMARK(MenuRightLeft);

}  // namespace
