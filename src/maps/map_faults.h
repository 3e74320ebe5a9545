// The faults of a board's tables, and how the engine meets each: which
// stop the game (it reads or writes outside a table on every path through
// the map) and which it survives (only a crossing of one wall, or the
// search over every sector, reaches them). The reader (map_file.cpp) finds
// the faults of the counts and of the sprites itself; the sectors' and the
// walls' faults are found here, where a wall is judged by the sectors that
// hold it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "maps/map_facts.h"
#include "maps/map_inside.h"

// The faults found, the worst kept: the first that stops the game, else
// the first it survives.
class Faults {
 public:
  void Fatal(std::string words);
  void Survived(std::string words);
  // Sets the outcome and the fault from what was found; leaves them as
  // they are when nothing was.
  void Judge(MapOutcome& outcome, std::string& fault) const;

 private:
  std::string fatal_;
  std::string survived_;
};

// Which walls the sectors' loops take in: those of sound sectors, and those
// of an editor's leftovers only, where a fault is survived.
struct WallOwners {
  std::vector<bool> sound;
  std::vector<bool> leftoverOnly;
};

// Checks each sector's walls against the `walls` of the table.
WallOwners CheckSectors(const std::vector<BoardSector>& sectors, int walls, Faults& faults);

// Checks each wall's next point and other side, and adds to the outline
// every wall whose next point is sound.
void CheckWalls(MapFacts& facts, const std::vector<BoardWall>& walls, int sectors,
                const WallOwners& owners, Faults& faults);

// Whether the game finds player 1's start in a sector.
bool StartsInside(MapPoint start, const std::vector<BoardSector>& sectors,
                  const std::vector<BoardWall>& walls);
