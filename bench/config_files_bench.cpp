// Benchmarks: reading duke3d.cfg at start-up and rewriting both
// configuration files at the launch, for a real-sized file and a 10 MB one.
// The rewrite streams, so its time grows linearly with the file's size and
// its memory not at all (see the README for the peak-memory figure).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/config_rewriter.h"
#include "config/game_config_reader.h"
#include "match/match_settings.h"
#include "support/program_state.h"

namespace {

// A duke3d.cfg as the game's setup writes it: about 2 KB.
std::string RealSizedGameConfig() {
  std::string cfg =
      "[Setup]\r\nSetupVersion = \"1.3D\"\r\n\r\n[Screen Setup]\r\nScreenMode = 1\r\n"
      "ScreenWidth = 320\r\nScreenHeight = 200\r\n\r\n[KeyDefinitions]\r\n";
  for (int i = 0; i < 40; ++i) {
    cfg.append("\"Key_").append(std::to_string(i)).append("\" = \"Kpad");
    cfg.append(std::to_string(i % 10)).append("\" \"\"\r\n");
  }
  cfg += "\r\n[Comm Setup]\r\nComPort = 2\r\nNumberPlayers = 2\r\nPlayerName = \"Bench\"\r\n";
  for (int d = 0; d <= 9; ++d) {
    cfg.append("CommbatMacro#").append(std::to_string(d)).append(" = \"Macro number ");
    cfg.append(std::to_string(d)).append("\"\r\n");
  }
  return cfg;
}

// About 10 MB: the real-sized file followed by many lines of other settings.
std::string LargeGameConfig() {
  std::string cfg = RealSizedGameConfig();
  const std::string filler = "SomeSetting = \"" + std::string(60, 'x') + "\"\r\n";
  while (cfg.size() < 10 * 1024 * 1024) cfg += filler;
  return cfg;
}

class GameDirectory {
 public:
  GameDirectory() {
    path_ = (std::filesystem::temp_directory_path() / "fstarter-bench-cfg-XXXXXX").string();
    if (mkdtemp(path_.data()) == nullptr) std::abort();
    std::filesystem::current_path(path_);
  }
  ~GameDirectory() {
    std::filesystem::current_path("/");
    std::filesystem::remove_all(path_);
  }
  static void Write(const std::string& name, const std::string& contents) {
    std::ofstream(name, std::ios::binary) << contents;
  }

 private:
  std::string path_;
};

void ReadGameConfigBench(benchmark::State& state, const std::string& contents) {
  GameDirectory dir;
  GameDirectory::Write("duke3d.cfg", contents);
  for (auto _ : state) {
    ResetProgramState();
    ReadGameConfig();
    benchmark::DoNotOptimize(MatchSettings.PlayerName);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}

void RewriteGameConfigBench(benchmark::State& state, const std::string& contents) {
  GameDirectory dir;
  GameDirectory::Write("duke3d.cfg", contents);
  ResetProgramState();
  MatchSettings.OptionValue[1] = 4;
  MatchSettings.PlayerName = "Bench";
  for (auto _ : state) WriteGameConfig();
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * contents.size()));
}

void RewriteLauncherConfigBench(benchmark::State& state) {
  GameDirectory dir;
  GameDirectory::Write("commit.dat",
                       "[Commit]\r\nCOMMTYPE = 1\r\nNUMPLAYERS = 2\r\nVECTOR = 0x66\r\n");
  ResetProgramState();
  MatchSettings.OptionValue[1] = 4;
  for (auto _ : state) WriteLauncherConfig();
}

}  // namespace

BENCHMARK_CAPTURE(ReadGameConfigBench, real_sized, RealSizedGameConfig());
BENCHMARK_CAPTURE(ReadGameConfigBench, ten_megabytes, LargeGameConfig())
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RewriteGameConfigBench, real_sized, RealSizedGameConfig())
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(RewriteGameConfigBench, ten_megabytes, LargeGameConfig())
    ->Unit(benchmark::kMillisecond);
BENCHMARK(RewriteLauncherConfigBench)->Unit(benchmark::kMicrosecond);
