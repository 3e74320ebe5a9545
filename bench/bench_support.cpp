/*
 * Gives in-process benchmarks a working directory and a scripted keyboard. Each wait for a key
 * encodes the screen against what sent_ says went before, and also advances the timing loop. The
 * destructor publishes the average, so the benchmark state must outlive the device.
 */
#include "bench_support.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>

void EnterGameDirectory(int count) {
  static std::map<int, std::string> made;
  auto found = made.find(count);
  if (found == made.end()) {
    std::string path = (std::filesystem::temp_directory_path() / "fstarter-bench-XXXXXX").string();
    // mkdtemp fills in the X's within path itself, so the file names below build on the finished
    // name.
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

AlternatingKeys::AlternatingKeys(benchmark::State& state, KeyPress first, KeyPress second)
    : state_(state), keys_{first, second} {
  // xterm-256color's operations on a terminal of 80 x 25, as the pty's figures are taken.
  style_.operations = {true, true, true, true};
  sent_.terminalColumns = kScreenColumns;
  sent_.terminalRows = kScreenRows;
}

AlternatingKeys::~AlternatingKeys() {
  if (frames_ > 1) {
    state_.counters["bytes_per_key"] =
        benchmark::Counter(static_cast<double>(bytes_) / static_cast<double>(frames_ - 1));
  }
}

KeyPress AlternatingKeys::ReadKeyPress(const ScreenMemoryRecord& screen) {
  frame_.clear();
  AppendFrame(screen, style_, sent_, frame_);
  benchmark::DoNotOptimize(frame_.data());
  if (frames_++ > 0) bytes_ += static_cast<long>(frame_.size());
  // Asked only before the first key of a pair, so an iteration is never cut in half. Three
  // iterations give six keys and seven frames; the first is left out, so the bytes are divided by
  // six.
  if (next_ % 2 == 0 && !state_.KeepRunning()) return KeyPress::Character(27);
  return keys_[next_++ % 2];
}
