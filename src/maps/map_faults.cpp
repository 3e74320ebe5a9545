#include "maps/map_faults.h"

#include <algorithm>
#include <optional>

void Faults::Fatal(std::string words) {
  if (fatal_.empty()) fatal_ = std::move(words);
}

void Faults::Survived(std::string words) {
  if (survived_.empty()) survived_ = std::move(words);
}

void Faults::Judge(MapOutcome& outcome, std::string& fault) const {
  if (!fatal_.empty()) {
    outcome = MapOutcome::WillNotStart;
    fault = fatal_;
  } else if (!survived_.empty()) {
    outcome = MapOutcome::PlaysWithFaults;
    fault = survived_;
  }
}

namespace {

// An editor's leftover: a sector of at most two walls, or one whose first
// wall is negative. The engine meets such a sector only in updatesector's
// search over every sector, where on DOS a read outside the wall table gives
// a wrong answer rather than a crash; rendering, movement and the sprites
// never reach it, since no wall leads into it.
bool Leftover(const BoardSector& sector) {
  return sector.wallCount <= 2 || sector.firstWall < 0;
}

}  // namespace

void CheckSectors(const std::vector<BoardSector>& table, int walls, Faults& faults) {
  const int sectors = static_cast<int>(table.size());
  for (int sector = 0; sector < sectors; ++sector) {
    const BoardSector& entry = table[static_cast<std::size_t>(sector)];
    const int begin = entry.firstWall;
    const int end = begin + entry.wallCount;
    if (begin >= 0 && end <= walls && entry.wallCount >= 1) continue;
    // The engine's loops over a sector's walls run at least once and stop
    // when the count reaches 0: a sector without walls runs on through
    // memory, one past the table reads what the table does not hold.
    const std::string where = "sector " + GroupedNumber(sector);
    if (Leftover(entry)) {
      faults.Survived(where + ", a leftover of " + Counted(entry.wallCount, "wall", "walls") +
                      ", lies outside the walls");
    } else {
      faults.Fatal(where + " ends at wall " + GroupedNumber(end - 1) + ", past the map's " +
                   Counted(walls, "wall", "walls"));
    }
  }
}

std::vector<bool> LeftoverOnlyWalls(const std::vector<BoardSector>& table, int walls) {
  // Coverage by differences: a hostile map's sectors may all span all walls.
  std::vector<int> sound(static_cast<std::size_t>(walls) + 1, 0);
  std::vector<int> leftover(static_cast<std::size_t>(walls) + 1, 0);
  for (const BoardSector& entry : table) {
    const int from = std::clamp<int>(entry.firstWall, 0, walls);
    const int to = std::clamp<int>(entry.firstWall + entry.wallCount, from, walls);
    auto& marks = Leftover(entry) ? leftover : sound;
    ++marks[static_cast<std::size_t>(from)];
    --marks[static_cast<std::size_t>(to)];
  }
  std::vector<bool> leftoverOnly(static_cast<std::size_t>(walls), false);
  int inSound = 0;
  int inLeftover = 0;
  for (std::size_t wall = 0; wall < static_cast<std::size_t>(walls); ++wall) {
    inSound += sound[wall];
    inLeftover += leftover[wall];
    leftoverOnly[wall] = inSound == 0 && inLeftover > 0;
  }
  return leftoverOnly;
}

// A next point outside the walls is followed by every loop over the sector's
// walls (drawing, clipping, inside), so it stops the game unless only
// leftovers hold the wall. A wrong other side (nextwall, nextsector) is
// followed only where a player or a sprite crosses that wall: the game loads
// the map and plays it, with that wall at fault. The words are made only for
// a wall at fault: a listing reads millions of sound ones.
void CheckWalls(const std::vector<BoardWall>& walls, const std::vector<BoardSector>& table,
                Faults& faults) {
  const int count = static_cast<int>(walls.size());
  const int sectors = static_cast<int>(table.size());
  // Which walls only leftovers hold: asked only of a wall whose next point
  // is wrong, so a sound map never pays for it.
  std::optional<std::vector<bool>> leftoverOnly;
  const auto outside = [count] { return ", outside the " + Counted(count, "wall", "walls"); };
  for (int index = 0; index < count; ++index) {
    const BoardWall& wall = walls[static_cast<std::size_t>(index)];
    const bool pointSound = wall.point2 >= 0 && wall.point2 < count;
    const bool nextSound = wall.nextWall >= -1 && wall.nextWall < count;
    const bool sectorSound = wall.nextSector >= -1 && wall.nextSector < sectors;
    if (pointSound && nextSound && sectorSound) continue;
    const std::string where = "wall " + GroupedNumber(index);
    if (!pointSound) {
      const std::string words =
          where + "'s next point is wall " + GroupedNumber(wall.point2) + outside();
      if (!leftoverOnly) leftoverOnly = LeftoverOnlyWalls(table, count);
      if ((*leftoverOnly)[static_cast<std::size_t>(index)]) {
        faults.Survived(words + ", in a leftover sector");
      } else {
        faults.Fatal(words);
      }
    }
    if (!nextSound) {
      faults.Survived(where + "'s other side is wall " + GroupedNumber(wall.nextWall) + outside());
    }
    if (!sectorSound) {
      faults.Survived(where + "'s other side is sector " + GroupedNumber(wall.nextSector) +
                      ", outside the " + Counted(sectors, "sector", "sectors"));
    }
  }
}
