#include "maps/map_faults.h"

#include <algorithm>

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

WallOwners CheckSectors(const std::vector<BoardSector>& table, int walls, Faults& faults) {
  WallOwners owners;
  const int sectors = static_cast<int>(table.size());
  // Coverage by differences: a hostile map's sectors may all span all walls.
  std::vector<int> sound(static_cast<std::size_t>(walls) + 1, 0);
  std::vector<int> leftover(static_cast<std::size_t>(walls) + 1, 0);
  for (int sector = 0; sector < sectors; ++sector) {
    const BoardSector& entry = table[static_cast<std::size_t>(sector)];
    const int begin = entry.firstWall;
    const int end = begin + entry.wallCount;
    const bool leftoverSector = Leftover(entry);
    if (begin < 0 || end > walls || entry.wallCount < 1) {
      // The engine's loops over a sector's walls run at least once and stop
      // when the count reaches 0: a sector without walls runs on through
      // memory, one past the table reads what the table does not hold.
      const std::string where = "sector " + GroupedNumber(sector);
      if (leftoverSector) {
        faults.Survived(where + ", a leftover of " + Counted(entry.wallCount, "wall", "walls") +
                        ", lies outside the walls");
      } else {
        faults.Fatal(where + " ends at wall " + GroupedNumber(end - 1) + ", past the map's " +
                     Counted(walls, "wall", "walls"));
      }
    }
    const int from = std::clamp(begin, 0, walls);
    const int to = std::clamp(end, from, walls);
    auto& marks = leftoverSector ? leftover : sound;
    ++marks[static_cast<std::size_t>(from)];
    --marks[static_cast<std::size_t>(to)];
  }
  owners.sound.assign(static_cast<std::size_t>(walls), false);
  owners.leftoverOnly.assign(static_cast<std::size_t>(walls), false);
  int inSound = 0;
  int inLeftover = 0;
  for (std::size_t wall = 0; wall < static_cast<std::size_t>(walls); ++wall) {
    inSound += sound[wall];
    inLeftover += leftover[wall];
    owners.sound[wall] = inSound > 0;
    owners.leftoverOnly[wall] = inSound == 0 && inLeftover > 0;
  }
  return owners;
}

// A next point outside the walls is followed by every loop over the sector's
// walls (drawing, clipping, inside), so it stops the game unless only
// leftovers hold the wall. A wrong other side (nextwall, nextsector) is
// followed only where a player or a sprite crosses that wall: the game loads
// the map and plays it, with that wall at fault.
void CheckWalls(MapFacts& facts, const std::vector<BoardWall>& walls, int sectors,
                const WallOwners& owners, Faults& faults) {
  const int count = static_cast<int>(walls.size());
  facts.outline.reserve(walls.size());
  for (int index = 0; index < count; ++index) {
    const BoardWall& wall = walls[static_cast<std::size_t>(index)];
    const std::string where = "wall " + GroupedNumber(index);
    const std::string outside = ", outside the " + Counted(count, "wall", "walls");
    const bool pointSound = wall.point2 >= 0 && wall.point2 < count;
    const bool nextSound = wall.nextWall >= -1 && wall.nextWall < count;
    if (!pointSound) {
      const std::string words =
          where + "'s next point is wall " + GroupedNumber(wall.point2) + outside;
      if (owners.leftoverOnly[static_cast<std::size_t>(index)]) {
        faults.Survived(words + ", in a leftover sector");
      } else {
        faults.Fatal(words);
      }
    }
    if (!nextSound) {
      faults.Survived(where + "'s other side is wall " + GroupedNumber(wall.nextWall) + outside);
    }
    if (wall.nextSector < -1 || wall.nextSector >= sectors) {
      faults.Survived(where + "'s other side is sector " + GroupedNumber(wall.nextSector) +
                      ", outside the " + Counted(sectors, "sector", "sectors"));
    }
    if (!pointSound) continue;
    const bool twoSided = nextSound && wall.nextWall >= 0;
    // A two-sided wall whose other side leads back is drawn once, from the
    // side of the lower index; one whose other side does not lead back is
    // drawn from here, or a room joined only by it would vanish.
    if (twoSided && wall.nextWall < index &&
        walls[static_cast<std::size_t>(wall.nextWall)].nextWall == index) {
      continue;
    }
    facts.outline.push_back({wall.at, walls[static_cast<std::size_t>(wall.point2)].at, twoSided});
  }
}

// The game spawns player 1's sprite in the sector updatesector finds for
// the header's start, searching every sector; where none holds it, the
// sector is -1 and the sprite is filed outside the sector lists. The stored
// start sector only speeds the search.
bool StartsInside(MapPoint start, const std::vector<BoardSector>& sectors,
                  const std::vector<BoardWall>& walls) {
  return std::any_of(sectors.begin(), sectors.end(), [&](const BoardSector& sector) {
    return InsideSector(start, sector, walls).value_or(false);
  });
}
