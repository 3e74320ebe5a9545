// What the random-input tests share: the game directory they play in and the
// one key they hold back.
#pragma once

#include <string>

#include "console/key_codes.h"
#include "support/temp_game_dir.h"

// F10, and a typed D with the same code, start the launcher: a random walk
// stays in the screens and never launches.
inline constexpr int kLaunchCode = key_code::kF10;

// A game directory with a player and three maps in the map folder.
inline void WriteGameWithMaps(const TempGameDir& dir) {
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  dir.MakeDirectory("maps");
  for (const char* map : {"a.map", "b.map", "c.map"}) dir.WriteFile(std::string("maps/") + map, "");
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
}
