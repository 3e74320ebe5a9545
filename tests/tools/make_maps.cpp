// Writes real Build maps from the tests' map builder: `make_maps demo DIR`
// the demo's maps, `make_maps corpus DIR` the fuzz target's seeds, `make_maps
// many N DIR` N maps of 1 to 8 rooms for timing --list-maps.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "support/map_builder.h"

namespace {

void Write(const std::string& dir, const std::string& name, const std::string& bytes) {
  std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
}

// A row of `rooms` rooms joined east to west, with starts.
MapBuilder Row(int rooms, int deathmatch, int cooperative) {
  MapBuilder map;
  for (int room = 0; room < rooms; ++room) map.Room(room * 1024, (room % 2) * 256, 1024);
  for (int room = 0; room + 1 < rooms; ++room) map.Join(room * 4 + 1, (room + 1) * 4 + 3);
  map.Starts(deathmatch, cooperative);
  return map;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc == 4 && std::string(argv[1]) == "many") {
    const int count = std::atoi(argv[2]);
    for (int i = 0; i < count; ++i) {
      char name[16];
      std::snprintf(name, sizeof name, "M%05d.MAP", i % 100000);
      Write(argv[3], name, Row(1 + i % 8, i % 16, i % 9).Bytes());
    }
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_maps demo|corpus DIR, or make_maps many N DIR\n");
    return 2;
  }
  const std::string what = argv[1];
  const std::string dir = argv[2];
  if (what == "demo") {
    const struct {
      const char* name;
      int rooms, deathmatch, cooperative;
    } maps[] = {{"ARENA.MAP", 1, 7, 3},    {"CASTLE.MAP", 5, 15, 7},  {"DM_CITY.MAP", 4, 11, 3},
                {"HOLODECK.MAP", 2, 3, 1}, {"KILLZONE.MAP", 3, 1, 0}, {"LOBBY.MAP", 2, 7, 7},
                {"ROOFTOPS.MAP", 6, 9, 0}, {"SEWERS.MAP", 8, 5, 3}};
    for (const auto& m : maps)
      Write(dir, m.name, Row(m.rooms, m.deathmatch, m.cooperative).Bytes());
    MapBuilder newer = Row(3, 7, 0);
    newer.version = 8;
    Write(dir, "SPACEDM.MAP", newer.Bytes());  // for a later engine: the check says so
    const std::string cut = Row(2, 7, 0).Bytes();
    Write(dir, "TOWERS.MAP", cut.substr(0, cut.size() - 100));  // truncated
    return 0;
  }
  Write(dir, "square_room", SquareRoom().Bytes());
  MapBuilder two = TwoRooms();
  two.Starts(3, 2);
  Write(dir, "two_rooms_starts", two.Bytes());
  Write(dir, "row_of_rooms", Row(4, 7, 3).Bytes());
  Write(dir, "extra_bytes", SquareRoom().Bytes() + "tail");
  return 0;
}
