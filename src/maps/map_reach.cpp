/*
 * Floods outward from the sectors the starts are in, then turns the wall table into drawable
 * segments marked by that result. ReachableSectors returns one flag per sector, and OutlineOf
 * indexes those flags by sector number, so both calls need the same board. Map indices come from a
 * file and may point anywhere, so wall ranges are clamped and neighbours are range-checked before
 * use.
 */
#include "maps/map_reach.h"

#include <algorithm>
#include <cstddef>

namespace {

using namespace map_limit;

// A sector's walls, as far as they lie in the table.
std::pair<int, int> WallsOf(const BoardSector& sector, int walls) {
  // With 12 walls, a sector starting at 10 with 5 walls gives {10, 12}; a negative count gives an
  // empty range, since the end is never below the start.
  const int from = std::clamp<int>(sector.firstWall, 0, walls);
  const int to = std::clamp<int>(sector.firstWall + sector.wallCount, from, walls);
  return {from, to};
}

// Whether the effector `from` carries a player to `to`: a teleporter to a
// teleporter or a transport's end of its hitag, an elevator to an elevator.
bool Carries(const BoardEffector& from, const BoardEffector& to) {
  if (from.hitag != to.hitag) return false;
  // The link is directed: a teleporter leads to a kTeleporterEnd, but nothing leads back from one.
  if (from.lotag == kTeleporter) return to.lotag == kTeleporter || to.lotag == kTeleporterEnd;
  return from.lotag == kTransportElevator && to.lotag == kTransportElevator;
}

}  // namespace

std::vector<bool> ReachableSectors(BoardTables board, const std::vector<int>& seeds,
                                   const std::vector<BoardEffector>& effectors) {
  const int sectors = static_cast<int>(board.sectors.size());
  const int walls = static_cast<int>(board.walls.size());
  std::vector<bool> reached(static_cast<std::size_t>(sectors), seeds.empty());
  if (seeds.empty()) return reached;
  std::vector<std::vector<std::size_t>> effectorsIn(static_cast<std::size_t>(sectors));
  for (std::size_t e = 0; e < effectors.size(); ++e) {
    // Indexed unchecked: each effector's sector must lie in the table, which ReadSprites ensures
    // before it adds one.
    effectorsIn[static_cast<std::size_t>(effectors[e].sector)].push_back(e);
  }
  std::vector<int> queue;
  const auto reach = [&](int sector) {
    // Drops the -1 of a one-sided wall or of a start outside every sector. Marking before queueing
    // lets a sector enter the queue only once, so loops of rooms end.
    if (sector < 0 || sector >= sectors || reached[static_cast<std::size_t>(sector)]) return;
    reached[static_cast<std::size_t>(sector)] = true;
    queue.push_back(sector);
  };
  for (const int seed : seeds) reach(seed);
  while (!queue.empty()) {
    const int sector = queue.back();
    queue.pop_back();
    const auto [from, to] = WallsOf(board.sectors[static_cast<std::size_t>(sector)], walls);
    for (int wall = from; wall < to; ++wall)
      reach(board.walls[static_cast<std::size_t>(wall)].nextSector);
    for (const std::size_t e : effectorsIn[static_cast<std::size_t>(sector)]) {
      for (std::size_t other = 0; other < effectors.size(); ++other) {
        if (other != e && Carries(effectors[e], effectors[other])) reach(effectors[other].sector);
      }
    }
  }
  return reached;
}

std::vector<MapSegment> OutlineOf(BoardTables board, const std::vector<bool>& reachable) {
  const std::vector<BoardWall>& walls = board.walls;
  const int count = static_cast<int>(walls.size());
  const int sectors = static_cast<int>(board.sectors.size());
  std::vector<int> owner(walls.size(), -1);
  for (int sector = 0; sector < sectors; ++sector) {
    const auto [from, to] = WallsOf(board.sectors[static_cast<std::size_t>(sector)], count);
    for (int wall = from; wall < to; ++wall) {
      // Where wall ranges overlap, the lowest-numbered sector keeps the wall; a wall in no range
      // stays at -1 and counts as unreached by owner.
      if (owner[static_cast<std::size_t>(wall)] < 0) owner[static_cast<std::size_t>(wall)] = sector;
    }
  }
  const auto sound = [count](int wall) { return wall >= 0 && wall < count; };
  const auto sectorReached = [&](int sector) {
    return sector >= 0 && sector < sectors && reachable[static_cast<std::size_t>(sector)];
  };
  const auto wallReached = [&](int wall) {
    return sound(wall) && sectorReached(owner[static_cast<std::size_t>(wall)]);
  };
  std::vector<MapSegment> outline;
  outline.reserve(walls.size());
  for (int index = 0; index < count; ++index) {
    const BoardWall& wall = walls[static_cast<std::size_t>(index)];
    if (!sound(wall.point2)) continue;
    const MapPoint to = walls[static_cast<std::size_t>(wall.point2)].at;
    const int partner = wall.nextWall;
    const bool twoSided = sound(partner);
    // Of partners 3 and 7 with the same ends, 3 is kept and 7 skipped. Either direction of the
    // ends matches.
    if (twoSided && partner < index) {
      const BoardWall& other = walls[static_cast<std::size_t>(partner)];
      const bool samePoints =
          sound(other.point2) &&
          ((other.at == to && walls[static_cast<std::size_t>(other.point2)].at == wall.at) ||
           (other.at == wall.at && walls[static_cast<std::size_t>(other.point2)].at == to));
      if (samePoints) continue;
    }
    // The skipped partner leaves no segment of its own, so a reached sector on either side must
    // mark this one.
    const bool reached =
        wallReached(index) || (twoSided && wallReached(partner)) || sectorReached(wall.nextSector);
    outline.push_back({wall.at, to, twoSided, owner[static_cast<std::size_t>(index)], reached});
  }
  return outline;
}
