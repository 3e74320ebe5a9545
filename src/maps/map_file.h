// One user map read from its file: what the game would make of it, its
// counts, its player starts and the outline of its walls.
//
// A map is a Build engine board of version 7, little-endian, its counts
// signed 16-bit:
//   int32 version, int32 x, y, z of player 1's start, int16 angle,
//   int16 start sector, int16 sector count, the sectors (40 bytes each),
//   int16 wall count, the walls (32 bytes each), int16 sprite count, the
//   sprites (44 bytes each).
// The game reads exactly what the counts ask for and trusts every number it
// reads, so each is checked here against the file's size and the engine's
// limits before it is used. Nothing read is kept but the few facts below:
// the memory a map takes is bounded by those limits, whatever the file says.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "maps/map_facts.h"

// The facts of a board held in `bytes`; `fileBytes` is the file's whole
// size, of which `bytes` may be only the first kLargestMapBytes.
// Only the verdict, the counts and the starts are read for
// MapReading::Verdict: no outline, no frame.
MapFacts ReadMapBytes(std::string_view bytes, std::uint64_t fileBytes,
                      MapReading reading = MapReading::Outline);
inline MapFacts ReadMapBytes(std::string_view bytes) {
  return ReadMapBytes(bytes, bytes.size());
}

// Reads the map file at `path` through the file primitives. Never raises:
// a missing file, or one that cannot be opened or read, will not start, and
// the fault says which ("gone", "unreadable: " and the reason).
MapFacts ReadMapFile(const std::string& path, MapReading reading = MapReading::Outline);
