// Reading, checking and drawing the largest board the engine loads, from
// memory and from its file; and --list-maps over 10,000 maps.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/map_commands.h"
#include "console/text_output.h"
#include "maps/map_file.h"
#include "maps/map_outline.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "terminal/standard_output_text.h"

namespace {

// The board is built outside the loop, so reading and drawing are timed without the file access
// that the next benchmark adds.
void BM_LargestMapFromMemory(benchmark::State& state) {
  const std::string bytes = LargestMap().Bytes();
  for (auto _ : state) {
    const MapFacts facts = ReadMapBytes(bytes);
    benchmark::DoNotOptimize(DrawOutline(facts, 30, 20, OutlineGlyphs::Braille));
  }
}
BENCHMARK(BM_LargestMapFromMemory)->Unit(benchmark::kMillisecond);

void BM_LargestMapFromFile(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "fstarter-map-bench";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "BIG.MAP").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first read.
  std::ofstream(path, std::ios::binary) << LargestMap().Bytes();
  for (auto _ : state) {
    const MapFacts facts = ReadMapFile(path);
    benchmark::DoNotOptimize(DrawOutline(facts, 30, 20, OutlineGlyphs::Braille));
  }
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LargestMapFromFile)->Unit(benchmark::kMillisecond);

void BM_ListMaps10000(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "fstarter-list-bench";
  std::filesystem::create_directories(dir);
  MapBuilder map = TwoRooms();
  map.Starts(7, 3);
  // Serialised once, then written under 10,000 names, M0.MAP to M9999.MAP.
  const std::string bytes = map.Bytes();
  for (int i = 0; i < 10000; ++i) {
    std::ofstream((dir / ("M" + std::to_string(i) + ".MAP")).string(), std::ios::binary) << bytes;
  }
  const auto previous = std::filesystem::current_path();
  // MapListing is given no path, so the maps must lie in the current directory.
  std::filesystem::current_path(dir);
  for (auto _ : state) {
    ResetProgramState();
    // Set after the reset in every pass, so the reset cannot undo it.
    TextOutput = StandardOutputText();  // as main.cpp sets it
    benchmark::DoNotOptimize(MapListing(false));
  }
  // Left before it is removed, so later benchmarks do not start in a deleted directory.
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
// One pass covers all 10,000 files, so the count is fixed instead of being searched for.
BENCHMARK(BM_ListMaps10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
