// A board's sprites as the game loads them: which are loaded when the file
// ends in the table, the faults of their sectors, the player starts with
// the sector the engine finds each in, and the effectors that carry a
// player between sectors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maps/board_reader.h"
#include "maps/map_faults.h"
#include "maps/map_inside.h"

// A sector effector of the kinds that move a player (map_limit::kTeleporter
// and the others beside it).
struct BoardEffector {
  int sector = 0;
  std::int16_t lotag = 0;
  std::int16_t hitag = 0;
};

// The sprites loadboard files: every one whose sector and status are in
// the bytes (map_limit::kSpriteFiledBytes), the last maybe cut short after
// them. Sets facts.missingSprites and facts.extraBytes, and notes the cut.
int LoadedSprites(MapFacts& facts, const BoardReader& reader, std::size_t first, Faults& faults);

struct BoardTables {
  const std::vector<BoardSector>& sectors;
  const std::vector<BoardWall>& walls;
};

// Reads the `loaded` sprites from `first`: their sectors' faults, the
// starts into `facts`, and, when `effectors` is given, the effectors.
void ReadSprites(MapFacts& facts, const BoardReader& reader, std::size_t first, int loaded,
                 BoardTables board, Faults& faults, std::vector<BoardEffector>* effectors);
