// The engine's test of whether a point lies in a sector (inside() of the
// Build engine), which decides where the game puts player 1: it crosses the
// sector's walls with a horizontal line from the point and keeps the sign
// bit of an exclusive-or of the crossings. It is done here as the engine
// does it, in 32-bit arithmetic that wraps, so that a start on a wall, or
// a map whose coordinates overflow the products, is judged as the game
// judges it rather than by exact geometry.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "maps/map_facts.h"

// A wall and a sector as the board holds them, for the checks that follow
// indices from one to the other.
struct BoardWall {
  MapPoint at;
  std::int16_t point2 = 0;
  std::int16_t nextWall = -1;
  std::int16_t nextSector = -1;
};

struct BoardSector {
  std::int16_t firstWall = 0;
  std::int16_t wallCount = 0;
};

// Whether the engine finds `point` inside `sector`; none when the test would
// read outside `walls` (a sector without walls, or walls or next points
// beyond the table), where the game's answer is whatever memory holds.
std::optional<bool> InsideSector(MapPoint point, const BoardSector& sector,
                                 std::span<const BoardWall> walls);

// The sector updatesector finds for `point`: the `hint` (a sprite's own
// sector, the header's start sector) when the point is inside it, else the
// first sector that holds it; -1 for none, where the game files a player
// outside every sector.
int SectorOfPoint(MapPoint point, int hint, std::span<const BoardSector> sectors,
                  std::span<const BoardWall> walls);
