/*
 * Builds maps from their index alone, so a corpus comes out the same each time. Rooms are laid
 * first, then sprites, which rely on a room's number being its sector's number. The bytes go to
 * numbered files.
 */
#include "map_corpus.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

#include "support/map_builder.h"

namespace {

constexpr int kAcross = 32;

// firstWall is kept because rooms differ in wall count: the first walls run 0, 8, 12, 20.
void AddRooms(MapBuilder& map, int rooms, std::vector<int>& firstWall) {
  for (int room = 0; room < rooms; ++room) {
    const std::int32_t x = (room % kAcross) * 512;
    const std::int32_t y = (room / kAcross) * 512;
    firstWall.push_back(static_cast<int>(map.walls.size()));
    map.Room(x, y, 512);
    if (room % 2 == 0) {
      map.Room(x + 192, y + 192, 128);
      // The pillar's sector is dropped but its walls stay, and the room's own sector grows to
      // cover all eight.
      map.sectors.pop_back();
      map.sectors.back().wallCount = 8;
    }
  }
  // A second pass, since joins reach walls of later rooms.
  for (int room = 0; room < rooms; ++room) {
    const int right = room + 1;
    const int below = room + kAcross;
    if (room % kAcross != kAcross - 1 && right < rooms) {
      map.Join(firstWall[room] + 1, firstWall[right] + 3);
    }
    if (below < rooms) map.Join(firstWall[room] + 2, firstWall[below]);
  }
}

// Sprites go round the rooms, shifting 96 along x each round, at a y clear of the pillar.
void AddSprites(MapBuilder& map, int rooms, int each) {
  for (int sprite = 0; sprite < rooms * each; ++sprite) {
    const int room = sprite % rooms;
    BuilderSprite thing;
    thing.x = (room % kAcross) * 512 + 64 + (sprite / rooms) % 4 * 96;
    thing.y = (room / kAcross) * 512 + 100;
    thing.sector = static_cast<std::int16_t>(room);
    thing.picnum = static_cast<std::int16_t>(sprite < 12 ? 1405 : 1 + sprite % 2000);
    thing.lotag = static_cast<std::int16_t>(sprite < 8 ? 0 : sprite < 12 ? 1 : sprite % 30);
    map.sprites.push_back(thing);
  }
}

}  // namespace

std::string CorpusMapBytes(int index) {
  const bool nearLimits = index % 50 == 49;
  // Index 1 gives 40 + 7919 % 161 = 70 rooms, with two sprites each.
  const int rooms = nearLimits ? 1000 : 40 + (index * 7919) % 161;
  MapBuilder map;
  map.startX = map.startY = 100;  // in the first room, clear of its pillar
  std::vector<int> firstWall;
  AddRooms(map, rooms, firstWall);
  AddSprites(map, rooms, nearLimits ? 4 : 1 + index % 4);
  return map.Bytes();
}

void WriteCorpus(const std::string& folder, int count) {
  std::filesystem::create_directories(folder);
  for (int i = 0; i < count; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "/M%05d.MAP", i);
    std::ofstream(folder + name, std::ios::binary) << CorpusMapBytes(i);
  }
}
