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

// Checks each sector's walls against the `walls` of the table.
void CheckSectors(const std::vector<BoardSector>& sectors, int walls, Faults& faults);

// Which of the `walls` only an editor's leftover sectors hold, none of the
// sound ones: a fault there is survived.
std::vector<bool> LeftoverOnlyWalls(const std::vector<BoardSector>& sectors, int walls);

// Checks each wall's next point and other side.
void CheckWalls(const std::vector<BoardWall>& walls, const std::vector<BoardSector>& sectors,
                Faults& faults);
