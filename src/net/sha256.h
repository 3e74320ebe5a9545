// SHA-256 (FIPS 180-4), for telling whether a joiner's copy of a map is the
// host's: a size alone would take an edited map of the same size for it.
// Written here, since nothing the program links has one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

using Sha256Digest = std::array<std::uint8_t, 32>;

class Sha256 {
 public:
  Sha256();
  void Add(std::span<const std::uint8_t> bytes);
  // The digest of everything added; the object is spent after it.
  Sha256Digest Finish();

 private:
  void Block(const std::uint8_t* block);
  std::array<std::uint32_t, 8> state_;
  std::array<std::uint8_t, 64> pending_{};
  std::size_t pendingBytes_ = 0;
  std::uint64_t totalBytes_ = 0;
};

Sha256Digest Sha256Of(std::span<const std::uint8_t> bytes);

// Lower-case hexadecimal, 64 digits.
std::string HexOf(const Sha256Digest& digest);
