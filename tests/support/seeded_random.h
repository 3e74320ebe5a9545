// The random source of the tests' random walks: splitmix64 with a bounded
// draw of its own. The standard distributions are not used because their
// output is left to each standard library (libstdc++ and libc++ draw
// differently from the same seed), and a walk must be the same everywhere
// for a failure to be replayed.
#pragma once

#include <cstdint>

class SeededRandom {
 public:
  explicit SeededRandom(std::uint64_t seed) : state_(seed) {}

  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
  }

  // A number from 0 to n - 1 (n > 0), each as likely: draws that would
  // favour the low numbers are thrown away.
  int Below(int n) {
    const auto range = static_cast<std::uint64_t>(n);
    const std::uint64_t unfair = (0 - range) % range;  // 2^64 mod range
    for (;;) {
      const std::uint64_t draw = Next();
      if (draw >= unfair) return static_cast<int>(draw % range);
    }
  }

 private:
  std::uint64_t state_;
};
