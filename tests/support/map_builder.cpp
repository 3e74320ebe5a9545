/*
 * Collects sectors, walls and sprites in lists and writes them out as the bytes of a map: header,
 * sectors, walls, sprites. The lists refer to each other by index, so rooms have to be there
 * before Join or Effector names them, and removing or reordering entries breaks the links. Bytes
 * checks nothing, so a field a test has broken goes out as it stands. The functions at the end put
 * these steps together into ready boards.
 */
#include "support/map_builder.h"

namespace {

// Lowest byte first, whatever the machine's own order: 7 in four bytes gives 07 00 00 00, and
// -16384 (0xFFFFC000) gives 00 C0 FF FF.
void Put(std::string& out, std::uint32_t value, int width) {
  for (int i = 0; i < width; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}
void Put32(std::string& out, std::int32_t value) {
  Put(out, static_cast<std::uint32_t>(value), 4);
}
void Put16(std::string& out, std::int16_t value) {
  Put(out, static_cast<std::uint16_t>(value), 2);
}

}  // namespace

int MapBuilder::Room(std::int32_t x, std::int32_t y, std::int32_t size) {
  const auto first = static_cast<std::int16_t>(walls.size());
  // With y growing downwards the walls are top, right, bottom and left, at first + 0 to first + 3.
  // Join's callers count on this order.
  const std::int32_t corners[4][2] = {{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  for (int corner = 0; corner < 4; ++corner) {
    BuilderWall wall;
    wall.x = corners[corner][0];
    wall.y = corners[corner][1];
    // The last corner leads back to the first: in a second room, whose walls start at 4, wall 7
    // gets 4 + 4 % 4 = 4.
    wall.point2 = static_cast<std::int16_t>(first + (corner + 1) % 4);
    walls.push_back(wall);
  }
  sectors.push_back({first, 4});
  return static_cast<int>(sectors.size()) - 1;
}

void MapBuilder::Join(int a, int b) {
  const auto sectorOf = [this](int wall) {
    for (std::size_t s = 0; s < sectors.size(); ++s) {
      if (wall >= sectors[s].firstWall && wall < sectors[s].firstWall + sectors[s].wallCount) {
        return static_cast<std::int16_t>(s);
      }
    }
    // No sector holds the wall: -1, the same value an unjoined wall has.
    return std::int16_t{-1};
  };
  // Only the links are set; the end points are not compared, which ShiftedRooms relies on.
  walls[a].nextWall = static_cast<std::int16_t>(b);
  walls[a].nextSector = sectorOf(b);
  walls[b].nextWall = static_cast<std::int16_t>(a);
  walls[b].nextSector = sectorOf(a);
}

void MapBuilder::Starts(int deathmatch, int cooperative) {
  for (int i = 0; i < deathmatch + cooperative; ++i) {
    BuilderSprite start;
    // Start 5 stands at (384, 384). The furthest place is 128 + 3 * 256 = 896, still inside a room
    // of 1024.
    start.x = 128 + 256 * (i % 4);
    start.y = 128 + 256 * (i / 4 % 4);
    start.picnum = 1405;
    start.lotag = i < deathmatch ? 0 : 1;
    sprites.push_back(start);
  }
}

void MapBuilder::Effector(int sector, std::int16_t lotag, std::int16_t hitag) {
  // The first wall's point is the top left corner of a room made by Room; the sprite goes 64 units
  // in from it on both axes, so the side must be longer than that.
  const BuilderWall& corner = walls[static_cast<std::size_t>(sectors[sector].firstWall)];
  BuilderSprite effector;
  effector.x = corner.x + 64;
  effector.y = corner.y + 64;
  effector.picnum = 1;
  effector.sector = static_cast<std::int16_t>(sector);
  effector.lotag = lotag;
  effector.hitag = hitag;
  sprites.push_back(effector);
}

std::string MapBuilder::Bytes() const {
  std::string out;
  Put32(out, version);
  Put32(out, startX);
  Put32(out, startY);
  Put32(out, startZ);
  Put16(out, startAngle);
  Put16(out, startSector);
  Put16(out, static_cast<std::int16_t>(sectors.size()));
  for (const BuilderSector& sector : sectors) {
    Put16(out, sector.firstWall);
    Put16(out, sector.wallCount);
    Put32(out, -16384);  // ceiling z
    Put32(out, 8192);    // floor z
    // A sector record takes 40 bytes, of which 12 are written above; the reader finds the next
    // record only if the rest is filled up.
    out.append(40 - 12, '\0');
  }
  Put16(out, static_cast<std::int16_t>(walls.size()));
  for (const BuilderWall& wall : walls) {
    Put32(out, wall.x);
    Put32(out, wall.y);
    Put16(out, wall.point2);
    Put16(out, wall.nextWall);
    Put16(out, wall.nextSector);
    // 14 of the wall record's 32 bytes are written above.
    out.append(32 - 14, '\0');
  }
  Put16(out, static_cast<std::int16_t>(sprites.size()));
  for (const BuilderSprite& sprite : sprites) {
    Put32(out, sprite.x);
    Put32(out, sprite.y);
    Put32(out, sprite.z);
    Put16(out, 0);  // cstat
    Put16(out, sprite.picnum);
    out.append(8, '\0');  // shade to yoffset
    Put16(out, sprite.sector);
    Put16(out, 0);  // statnum
    Put16(out, sprite.angle);
    out.append(8, '\0');  // owner, xvel, yvel, zvel
    Put16(out, sprite.lotag);
    Put16(out, sprite.hitag);
    // This brings the sprite record to its 44 bytes.
    out.append(2, '\0');  // extra
  }
  return out;
}

MapBuilder SquareRoom() {
  MapBuilder map;
  map.Room(0, 0, 1024);
  return map;
}

std::string MapForEveryMatch() {
  MapBuilder map = SquareRoom();
  map.Starts(15, 15);
  return map.Bytes();
}

MapBuilder TwoRooms() {
  MapBuilder map;
  map.Room(0, 0, 1024);
  map.Room(1024, 0, 1024);
  map.Join(1, 7);  // the first room's east wall, the second's west wall
  return map;
}

MapBuilder RightTriangle(std::int32_t side) {
  MapBuilder map;
  map.walls = {{0, 0, 1}, {side, 0, 2}, {0, side, 0}};
  map.sectors = {{0, 3}};
  map.startX = map.startY = side / 8;
  return map;
}

MapBuilder RoomWithStrayPoints() {
  MapBuilder map;
  map.walls = {{0, 0, 1},       {1024, 0, 2}, {1500000000, 512, 3},
               {1024, 1024, 4}, {0, 1024, 5}, {-1500000000, 512, 0}};
  map.sectors = {{0, 6}};
  return map;
}

MapBuilder ShiftedRooms() {
  MapBuilder map;
  map.Room(0, 0, 1024);
  map.Room(1024, 256, 1024);
  // Wall 1 runs from y 0 to 1024 and wall 7 from 1280 to 256, so they overlap only between 256 and
  // 1024.
  map.Join(1, 7);
  return map;
}

MapBuilder LargestMap() {
  MapBuilder map;
  constexpr int kAcross = 32;
  for (int room = 0; room < 1024; ++room) {
    const std::int32_t x = (room % kAcross) * 512;
    const std::int32_t y = (room / kAcross) * 512;
    map.Room(x, y, 512);
    // A pillar in each room: a second loop of the same sector, so that the
    // rooms hold all 8,192 walls.
    map.Room(x + 192, y + 192, 128);
    // The pillar's walls directly follow the room's, so dropping its own sector and widening the
    // room's to 8 walls takes them in. The two loops stay apart through point2.
    map.sectors.pop_back();
    map.sectors.back().wallCount = 8;
  }
  for (int room = 0; room < 1024; ++room) {
    // Each room has 8 walls, the outer four first: room 0's right wall 1 meets room 1's left wall
    // 11, and its bottom wall 2 meets wall 256, the top of room 32. The last column and row have
    // no neighbour there.
    if (room % kAcross != kAcross - 1) map.Join(room * 8 + 1, (room + 1) * 8 + 3);
    if (room / kAcross != kAcross - 1) map.Join(room * 8 + 2, (room + kAcross) * 8);
  }
  for (int sprite = 0; sprite < 4096; ++sprite) {
    BuilderSprite thing;
    const int room = sprite % 1024;
    // Four passes over the rooms, each 96 units further right: sprite 1025 is in room 1 at x = 512
    // + 64 + 96 = 672.
    thing.x = (room % kAcross) * 512 + 64 + (sprite / 1024) * 96;
    thing.y = (room / kAcross) * 512 + 256;
    thing.sector = static_cast<std::int16_t>(room);
    thing.picnum = sprite < 15 ? 1405 : 1;
    map.sprites.push_back(thing);
  }
  return map;
}
