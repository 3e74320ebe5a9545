// Build maps made to measure for the tests, the fuzz corpus and the demo: a
// square room, two rooms joined by a two-sided wall, starts of each kind,
// and every field a test wants to break left open to break.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct BuilderWall {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int16_t point2 = 0;
  std::int16_t nextWall = -1;
  std::int16_t nextSector = -1;
};

struct BuilderSprite {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;
  std::int16_t picnum = 0;
  std::int16_t sector = 0;
  std::int16_t angle = 0;
  std::int16_t lotag = 0;
  std::int16_t hitag = 0;
};

struct BuilderSector {
  std::int16_t firstWall = 0;
  std::int16_t wallCount = 0;
};

struct MapBuilder {
  std::int32_t version = 7;
  std::int32_t startX = 512;
  std::int32_t startY = 512;
  std::int32_t startZ = 0;
  std::int16_t startAngle = 0;
  std::int16_t startSector = 0;
  std::vector<BuilderSector> sectors;
  std::vector<BuilderWall> walls;
  std::vector<BuilderSprite> sprites;

  // A square sector of side `size` with its top left corner at (x, y),
  // walls clockwise; returns its sector number.
  int Room(std::int32_t x, std::int32_t y, std::int32_t size);
  // Makes wall `a` and wall `b` the two sides of one wall.
  void Join(int a, int b);
  // Player starts in sector 0 (lotag 0 deathmatch, 1 co-operative), on a
  // grid of 4 by 4 places 256 units apart from (128, 128), so that no two
  // of the first 16 share a place; the 17th goes back to the first place.
  void Starts(int deathmatch, int cooperative);

  // A sector effector of `lotag` and `hitag` in the middle of `sector`'s
  // first wall's room (a room made by Room).
  void Effector(int sector, std::int16_t lotag, std::int16_t hitag);

  std::string Bytes() const;
};

// One room of 1024 units with the header's start in it.
MapBuilder SquareRoom();
// Two rooms side by side, sectors 0 and 1, joined by walls 1 and 7.
MapBuilder TwoRooms();
// A square room with starts for 16 players of every game type: a chosen map
// the check before the launch has nothing to say about.
std::string MapForEveryMatch();
// A right triangle of side `side` from (0, 0), with player 1 at an eighth
// of it: inside by plain geometry at every size, but at 65,536 the engine's
// 32-bit products wrap and it finds the start outside.
MapBuilder RightTriangle(std::int32_t side);
// The square room with a stray point in its loop far off on each side: a
// wall from the west side out to -1.5 billion and back, and one from the
// east side to +1.5 billion.
MapBuilder RoomWithStrayPoints();
// Two rooms joined by a two-sided wall whose sides do not meet end to end:
// the second room stands 256 lower.
MapBuilder ShiftedRooms();
// The largest board the engine loads: 1,024 sectors, 8,192 walls, 4,096
// sprites, a grid of rooms 32 wide with a pillar each, neighbours joined.
MapBuilder LargestMap();
