#include "maps/map_inside.h"

std::optional<bool> InsideSector(MapPoint point, const BoardSector& sector,
                                 std::span<const BoardWall> walls) {
  const int first = sector.firstWall;
  const int count = sector.wallCount;
  const int total = static_cast<int>(walls.size());
  // The engine's loop runs at least once and stops when its count reaches
  // 0: with no walls it would run on through all of memory.
  if (count < 1 || first < 0 || first + count > total) return std::nullopt;
  // Differences and products wrap as the engine's 32-bit longs do: unsigned
  // arithmetic wraps by definition, and its sign bit is the signed one's.
  const auto px = static_cast<std::uint32_t>(point.x);
  const auto py = static_cast<std::uint32_t>(point.y);
  const auto negative = [](std::uint32_t value) { return (value >> 31) != 0; };
  std::uint32_t crossings = 0;
  for (int index = first; index < first + count; ++index) {
    const BoardWall& wall = walls[static_cast<std::size_t>(index)];
    if (wall.point2 < 0 || wall.point2 >= total) return std::nullopt;
    const BoardWall& next = walls[static_cast<std::size_t>(wall.point2)];
    const std::uint32_t y1 = static_cast<std::uint32_t>(wall.at.y) - py;
    const std::uint32_t y2 = static_cast<std::uint32_t>(next.at.y) - py;
    if (!negative(y1 ^ y2)) continue;
    const std::uint32_t x1 = static_cast<std::uint32_t>(wall.at.x) - px;
    const std::uint32_t x2 = static_cast<std::uint32_t>(next.at.x) - px;
    if (!negative(x1 ^ x2)) {
      crossings ^= x1;
    } else {
      crossings ^= (x1 * y2 - x2 * y1) ^ y2;
    }
  }
  return negative(crossings);
}

int SectorOfPoint(MapPoint point, int hint, std::span<const BoardSector> sectors,
                  std::span<const BoardWall> walls) {
  const int count = static_cast<int>(sectors.size());
  const auto inside = [&](int sector) {
    return InsideSector(point, sectors[static_cast<std::size_t>(sector)], walls).value_or(false);
  };
  if (hint >= 0 && hint < count && inside(hint)) return hint;
  for (int sector = 0; sector < count; ++sector) {
    if (inside(sector)) return sector;
  }
  return -1;
}
