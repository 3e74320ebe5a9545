// Writes a folder of generated maps of real sizes, for measuring
// --list-maps beside cat of the same files (bench/list_maps_measure):
//   fstarter_map_corpus DIR [COUNT]
// Each map is a grid of rooms joined by two-sided walls, half of them with
// a pillar, with sprites in the rooms and starts of both kinds: from 40 to
// 200 rooms (hundreds of walls), and every fiftieth map near the engine's
// limits (1,000 sectors, 8,000 walls, 4,000 sprites).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/map_builder.h"

namespace {

MapBuilder GridMap(int rooms, int spritesEach) {
  MapBuilder map;
  constexpr int kAcross = 32;
  std::vector<int> firstWall;
  for (int room = 0; room < rooms; ++room) {
    const std::int32_t x = (room % kAcross) * 512;
    const std::int32_t y = (room / kAcross) * 512;
    firstWall.push_back(static_cast<int>(map.walls.size()));
    map.Room(x, y, 512);
    if (room % 2 == 0) {
      map.Room(x + 192, y + 192, 128);
      map.sectors.pop_back();
      map.sectors.back().wallCount = 8;
    }
  }
  for (int room = 0; room < rooms; ++room) {
    const int right = room + 1;
    const int below = room + kAcross;
    if (room % kAcross != kAcross - 1 && right < rooms)
      map.Join(firstWall[room] + 1, firstWall[right] + 3);
    if (below < rooms) map.Join(firstWall[room] + 2, firstWall[below]);
  }
  for (int sprite = 0; sprite < rooms * spritesEach; ++sprite) {
    const int room = sprite % rooms;
    BuilderSprite thing;
    thing.x = (room % kAcross) * 512 + 64 + (sprite / rooms) % 4 * 96;
    thing.y = (room / kAcross) * 512 + 100;
    thing.sector = static_cast<std::int16_t>(room);
    thing.picnum = static_cast<std::int16_t>(sprite < 12 ? 1405 : 1 + sprite % 2000);
    thing.lotag = static_cast<std::int16_t>(sprite < 8 ? 0 : sprite < 12 ? 1 : sprite % 30);
    map.sprites.push_back(thing);
  }
  return map;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: fstarter_map_corpus DIR [COUNT]\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  const int count = argc > 2 ? std::atoi(argv[2]) : 10000;
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    const bool nearLimits = i % 50 == 49;
    const int rooms = nearLimits ? 1000 : 40 + (i * 7919) % 161;
    const MapBuilder map = GridMap(rooms, nearLimits ? 4 : 1 + i % 4);
    char name[32];
    std::snprintf(name, sizeof name, "M%05d.MAP", i);
    std::ofstream(dir / name, std::ios::binary) << map.Bytes();
  }
  return 0;
}
