// Reading, checking and drawing maps: the largest board the engine loads,
// from memory and from its file; the outline of a map of real size (the
// per-map cost of the panel and --show-map); and --list-maps over 10,000
// maps of real sizes (bench/map_corpus.h), which reads each map for its
// verdict alone.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/map_commands.h"
#include "console/text_output.h"
#include "map_corpus.h"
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

// The panel's work for one map of the corpus: read with its outline, fit
// to a panel of 30 columns, drawn. The time is per map.
void BM_OutlinePerMap(benchmark::State& state) {
  std::vector<std::string> maps;
  for (int i = 0; i < 100; ++i) maps.push_back(CorpusMapBytes(i));
  for (auto _ : state) {
    for (const std::string& bytes : maps) {
      const MapFacts facts = ReadMapBytes(bytes);
      const int rows = OutlineRows(facts, 30, 20, OutlineGlyphs::Braille);
      benchmark::DoNotOptimize(DrawOutline(facts, 30, rows, OutlineGlyphs::Braille));
    }
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(maps.size()));
}
BENCHMARK(BM_OutlinePerMap)->Unit(benchmark::kMillisecond);

void BM_ListMaps10000(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "fstarter-list-bench";
  WriteCorpus(dir.string(), 10000);
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  for (auto _ : state) {
    ResetProgramState();
    TextOutput = StandardOutputText();  // as main.cpp sets it
    benchmark::DoNotOptimize(MapListing(false));
  }
  std::filesystem::current_path(previous);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ListMaps10000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
