// What the in-process benchmarks share: game directories with many maps, and
// a keyboard that presses two keys in turn and, like the terminal device,
// makes the frame for the terminal at every wait for a key.
#pragma once

#include <benchmark/benchmark.h>

#include <string>

#include "console/console_device.h"
#include "terminal/terminal_output.h"

// Enters a game directory with `count` empty maps (M000000.MAP ...) and a
// duke3d.cfg; each count's directory is made once per process.
void EnterGameDirectory(int count);

// Keys `first` and `second` in turn, one pair per iteration of `state`, then
// ESC when the benchmark has run long enough. Before each key the screen
// goes through the frame writer, as the terminal sends it (with every
// operation of xterm-256color's entry, on a terminal of 80 x 25), and the
// bytes are counted ("bytes_per_key").
class AlternatingKeys : public ConsoleDevice {
 public:
  AlternatingKeys(benchmark::State& state, KeyPress first, KeyPress second);
  ~AlternatingKeys() override;
  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override;

 private:
  benchmark::State& state_;
  KeyPress keys_[2];
  long next_ = 0;
  OutputStyle style_;
  SentFrame sent_;
  std::string frame_;
  long bytes_ = 0;  // after the first frame, which is not a key's
  long frames_ = 0;
};
