// FNV-1a hashes of a text: the same on every build and machine, which
// std::hash is not, for what must come out alike in every run (the join's
// local ports, the file a remembered node is kept in).
#pragma once

#include <cstdint>
#include <string_view>

inline std::uint32_t StableHash32(std::string_view text) {
  std::uint32_t hash = 2166136261U;
  for (const char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619U;
  }
  return hash;
}

inline std::uint64_t StableHash64(std::string_view text) {
  std::uint64_t hash = 14695981039346656037ULL;
  for (const char c : text) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ULL;
  }
  return hash;
}
