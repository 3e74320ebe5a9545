// Benchmark: the start-up to the drawn main screen in a game directory copied
// from DOS (DUKE3D.CFG, FSTARTER.INF) with 100,000 maps, beside one bare
// listing of the same directory (opendir and readdir, nothing else). The two
// alternate within each iteration, so a drift of the machine touches both;
// "ratio" is the start-up's time over the listing's. The start-up lists the
// directory once, for the map catalogue, so the ratio stays near 1.
#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run_fstarter.h"
#include "console/console_device.h"
#include "support/program_state.h"

namespace {

class NoKeys : public ConsoleDevice {
 public:
  KeyPress ReadKeyPress(const ScreenMemoryRecord&) override { return KeyPress::Character(27); }
};

void Touch(const std::string& path, const char* contents) {
  const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  const std::string_view text(contents);
  if (!text.empty() && write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    std::abort();
  }
  close(fd);
}

// A game directory as DOS leaves it: every name in capitals.
std::string MakeDosGameDirectory(int maps) {
  std::string path =
      (std::filesystem::temp_directory_path() / "fstarter-bench-dos-XXXXXX").string();
  if (mkdtemp(path.data()) == nullptr) std::abort();
  for (int i = 0; i < maps; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/M%06d.MAP", i);
    Touch(path + name, "");
  }
  Touch(path + "/DUKE3D.CFG", "PlayerName = \"Bench\"\r\n");
  Touch(path + "/FSTARTER.INF", "# FragStarter v1.12 configuration file\r\nMapPath = \"\"\r\n");
  return path;
}

long BareListing() {
  DIR* listing = opendir(".");
  if (listing == nullptr) std::abort();
  long entries = 0;
  while (const dirent* entry = readdir(listing)) {
    benchmark::DoNotOptimize(entry->d_name[0]);
    ++entries;
  }
  closedir(listing);
  return entries;
}

double MillisecondsOf(auto&& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

void FirstFrameBesideBareListing(benchmark::State& state) {
  const std::string path = MakeDosGameDirectory(static_cast<int>(state.range(0)));
  std::filesystem::current_path(path);
  NoKeys device;
  double listingMs = 0;
  double firstFrameMs = 0;
  for (auto _ : state) {
    const double listing = MillisecondsOf([] { benchmark::DoNotOptimize(BareListing()); });
    ResetProgramState();
    AttachConsoleDevice(&device);
    const double firstFrame = MillisecondsOf([] { StartUp(); });
    listingMs += listing;
    firstFrameMs += firstFrame;
    state.SetIterationTime((listing + firstFrame) / 1000.0);
  }
  AttachConsoleDevice(nullptr);
  ResetProgramState();
  const auto runs = static_cast<double>(state.iterations());
  state.counters["listing_ms"] = listingMs / runs;
  state.counters["first_frame_ms"] = firstFrameMs / runs;
  state.counters["ratio"] = firstFrameMs / listingMs;
  std::filesystem::current_path("/");
  std::filesystem::remove_all(path);
}
BENCHMARK(FirstFrameBesideBareListing)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);

}  // namespace
