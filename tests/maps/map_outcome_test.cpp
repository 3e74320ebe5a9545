// What the game makes of a map, for every kind of board the reader tells
// apart: the outcome word and the fault in the one wording, and the colour
// the panel gives it. The cases sit on the boundaries the engine draws:
// an index equal to its table's count is already outside it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "console/side_panel.h"
#include "maps/map_file.h"
#include "maps/map_wording.h"
#include "match/match_settings.h"
#include "screens/map_panel.h"
#include "support/map_builder.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

using pc_colour::kLightGreen;
using pc_colour::kLightRed;
using pc_colour::kYellow;

// Starts from the plain square room, one sector with walls 0 to 3, and lets the caller break one
// thing in the builder before the bytes are made. A case then differs from a playable board only
// by its own change, so its verdict can be put down to that change.
std::string Room(const std::function<void(MapBuilder&)>& change) {
  MapBuilder map = SquareRoom();
  change(map);
  // The bytes are made after the change, so the counts written in the map follow the resized
  // tables: a resize to 1,025 sectors is read back as 1,025 sectors.
  return map.Bytes();
}

// The arguments go on in the order deathmatch, co-operative. Which of the two counts matters
// depends on the match set when the map is judged, so the same 16 deathmatch starts play in one
// case and fail in another.
std::string RoomWithStarts(int deathmatch, int cooperative) {
  return Room([=](MapBuilder& m) { m.Starts(deathmatch, cooperative); });
}

// A right triangle of side `side` from (0, 0), with player 1 at an eighth
// of it: inside by plain geometry at every size, but at 65,536 the engine's
// 32-bit products wrap and it finds the start outside.
std::string Triangle(std::int32_t side) {
  MapBuilder map;
  // Each wall gives its x, its y and the index of its next wall, so the loop runs 0, 1, 2 and back
  // to 0.
  map.walls = {{0, 0, 1}, {side, 0, 2}, {0, side, 0}};
  map.sectors = {{0, 3}};
  // Measured from the start, the slanted wall's ends lie seven eighths of the side away. At 32,768
  // that is 28,672, whose square 822,083,584 fits a signed 32-bit number; at 65,536 it is 57,344,
  // whose square 3,288,334,336 does not.
  map.startX = map.startY = side / 8;
  return map.Bytes();
}

// One board and what is expected of it, both as a verdict and on the panel. The match kind comes
// last and defaults to a deathmatch, so only the co-operative cases have to name it.
struct OutcomeCase {
  const char* what;
  std::string bytes;
  std::string verdict;  // VerdictWords: the outcome word and the fault
  std::uint8_t colour;
  bool cooperativeMatch = false;
};

// Some verdicts follow from how the numbers are stored. Counts are read back as signed 16-bit
// numbers, so 40,000 walls become 40,000 - 65,536 = -25,536 and 32,769 sprites become -32,767. The
// version is the first four bytes, lowest first, so a text file beginning with "stan" gives
// 0x6E617473, which is 1,851,880,563.
std::vector<OutcomeCase> Cases() {
  const std::string room = SquareRoom().Bytes();
  // Three sprites of 44 bytes end this board. Cutting 50 bytes takes the last one whole and 6
  // bytes of the one before, so 2 of 3 are missing.
  const std::string cutSprites = RoomWithStarts(2, 1);
  // These two hold the outcome word with its colon, ready for the fault to be appended; the colour
  // itself is a separate field of the case.
  const std::string kRed = "will not start: ";
  const std::string kYellowWord = "plays with faults: ";
  return {
      // It plays.
      {"a square room", room, "plays", kLightGreen},
      {"bytes behind the sprites", room + std::string(12, '\0'), "plays, 12 extra bytes",
       kLightGreen},
      {"the stored start sector wrong", Room([](MapBuilder& m) { m.startSector = 5; }), "plays",
       kLightGreen},
      {"a sprite in the last sector", Room([](MapBuilder& m) { m.sprites.push_back({}); }), "plays",
       kLightGreen},
      {"15 deathmatch starts and player 1's", RoomWithStarts(15, 0), "plays", kLightGreen},
      {"16 deathmatch starts in a co-operative match", RoomWithStarts(16, 3), "plays", kLightGreen,
       true},
      {"a triangle of 32,768 with the start in it", Triangle(32768), "plays", kLightGreen},

      // It plays, with faults the engine survives.
      {"cut in the sprites", cutSprites.substr(0, cutSprites.size() - 50),
       kYellowWord + "truncated: 2 of 3 sprites missing", kYellow},
      {"nextwall equal to the wall count", Room([](MapBuilder& m) { m.walls[2].nextWall = 4; }),
       kYellowWord + "wall 2's other side is wall 4, outside the 4 walls", kYellow},
      {"nextwall of -18", Room([](MapBuilder& m) { m.walls[2].nextWall = -18; }),
       kYellowWord + "wall 2's other side is wall -18, outside the 4 walls", kYellow},
      {"nextsector equal to the sector count",
       Room([](MapBuilder& m) { m.walls[1].nextSector = 1; }),
       kYellowWord + "wall 1's other side is sector 1, outside the 1 sector", kYellow},
      {"nextsector of -2", Room([](MapBuilder& m) { m.walls[1].nextSector = -2; }),
       kYellowWord + "wall 1's other side is sector -2, outside the 1 sector", kYellow},
      {"a sprite in sector equal to the sector count",
       Room([](MapBuilder& m) { m.sprites.push_back({.sector = 1}); }),
       kYellowWord + "sprite 0 is in sector 1, outside the 1 sector", kYellow},
      {"a sprite in the table's last sector",
       Room([](MapBuilder& m) { m.sprites.push_back({.sector = 1023}); }),
       kYellowWord + "sprite 0 is in sector 1,023, outside the 1 sector", kYellow},
      {"a leftover of 2 walls past the table", Room([](MapBuilder& m) {
         // A sector gives its first wall and its wall count, so this one claims walls 100 and 101
         // of a map that has 4.
         m.sectors.push_back({100, 2});
       }),
       kYellowWord + "sector 1, a leftover of 2 walls, lies outside the walls", kYellow},
      {"a leftover of no walls", Room([](MapBuilder& m) {
         // First wall 0 is inside the table, but with a count of 0 the sector owns no wall, and it
         // gets the same wording.
         m.sectors.push_back({0, 0});
       }),
       kYellowWord + "sector 1, a leftover of 0 walls, lies outside the walls", kYellow},
      {"a leftover with a negative first wall", Room([](MapBuilder& m) {
         // Walls -5 to -2: the whole range lies below the table.
         m.sectors.push_back({-5, 4});
       }),
       kYellowWord + "sector 1, a leftover of 4 walls, lies outside the walls", kYellow},
      {"a bad next point in a leftover's wall", Room([](MapBuilder& m) {
         // The new walls are numbers 4 and 5. Wall 4 leads properly to wall 5, so only the 99 in
         // wall 5 is at fault.
         m.walls.push_back({5000, 5000, 5});
         m.walls.push_back({5100, 5000, 99});
         // The leftover's own range, walls 4 and 5, fits the 6 walls, so the report is about the
         // next point. The same kind of fault in the room's own sector stops the map from
         // starting; here it is survived.
         m.sectors.push_back({4, 2});
       }),
       kYellowWord + "wall 5's next point is wall 99, outside the 6 walls, in a leftover sector",
       kYellow},

      // It will not start, or it crashes.
      {"an empty file", "", kRed + "truncated: an empty file", kLightRed},
      {"cut in the header", room.substr(0, 10), kRed + "truncated: ends in the header", kLightRed},
      {"cut in the sectors", room.substr(0, 40), kRed + "truncated: ends in the sectors",
       kLightRed},
      {"cut in the walls", room.substr(0, 26 + 40 + 2 + 40), kRed + "truncated: ends in the walls",
       kLightRed},
      {"cut before the sprite count", room.substr(0, room.size() - 1),
       kRed + "truncated: ends before the sprites", kLightRed},
      {"version 6", Room([](MapBuilder& m) { m.version = 6; }),
       kRed + "version 6: made for an older engine", kLightRed},
      {"version 8", Room([](MapBuilder& m) { m.version = 8; }),
       kRed + "version 8: made for a newer engine", kLightRed},
      {"not a board", "stand-in map file", kRed + "not a Build map (version 1,851,880,563)",
       kLightRed},
      {"1,025 sectors", Room([](MapBuilder& m) { m.sectors.resize(1025); }),
       kRed + "1,025 sectors: over the game's 1,024", kLightRed},
      {"8,193 walls", Room([](MapBuilder& m) { m.walls.resize(8193); }),
       kRed + "8,193 walls: over the game's 8,192", kLightRed},
      {"4,097 sprites", Room([](MapBuilder& m) { m.sprites.resize(4097); }),
       kRed + "4,097 sprites: over the game's 4,096", kLightRed},
      {"a negative wall count", Room([](MapBuilder& m) { m.walls.resize(40000); }),
       kRed + "a count of -25,536 walls", kLightRed},
      {"a negative sprite count", Room([](MapBuilder& m) { m.sprites.resize(32769); }),
       kRed + "a count of -32,767 sprites", kLightRed},
      {"point2 equal to the wall count", Room([](MapBuilder& m) { m.walls[3].point2 = 4; }),
       kRed + "wall 3's next point is wall 4, outside the 4 walls", kLightRed},
      {"point2 of -1", Room([](MapBuilder& m) { m.walls[3].point2 = -1; }),
       kRed + "wall 3's next point is wall -1, outside the 4 walls", kLightRed},
      {"a sprite in sector -1", Room([](MapBuilder& m) { m.sprites.push_back({.sector = -1}); }),
       kRed + "sprite 0 is in sector -1", kLightRed},
      {"a sprite in sector 1,024",
       Room([](MapBuilder& m) { m.sprites.push_back({.sector = 1024}); }),
       kRed + "sprite 0 is in sector 1,024, past the game's 1,024", kLightRed},
      {"a sector's last wall one past the table", Room([](MapBuilder& m) {
         // The second room brings walls 4 to 7. With a count of 5 its last wall is 4 + 5 - 1 = 8,
         // one past the table. Its first wall is still inside, unlike the leftovers above that lie
         // wholly outside.
         m.Room(2048, 0, 1024);
         m.sectors[1].wallCount = 5;
       }),
       kRed + "sector 1 ends at wall 8, past the map's 8 walls", kLightRed},
      {"106 sectors and no walls", Room([](MapBuilder& m) {
         m.walls.clear();
         // Every sector claims walls 0 to 3 of an empty table; the verdict names the first of
         // them.
         m.sectors.assign(106, {0, 4});
       }),
       kRed + "sector 0 ends at wall 3, past the map's 0 walls", kLightRed},
      {"player 1 outside every sector", Room([](MapBuilder& m) { m.startX = 5000; }),
       kRed + "player 1 starts outside the map", kLightRed},
      {"player 1 outside by the engine's wrap-around", Triangle(65536),
       kRed + "player 1 starts outside the map", kLightRed},
      {"16 deathmatch starts in a deathmatch", RoomWithStarts(16, 0),
       kRed + "too many player sprites (16 deathmatch starts and player 1's; the game takes 16)",
       kLightRed},
      {"16 co-operative starts in a co-operative match", RoomWithStarts(0, 16),
       kRed + "too many player sprites (16 co-operative starts and player 1's; the game takes 16)",
       kLightRed, true},
  };
}

// Each board is judged twice, once by the reader's words and once by the panel's row and colour,
// so the two cannot drift apart unnoticed.
TEST(MapOutcome, EachKindOfBoardHasItsOutcomeFaultAndColour) {
  TempGameDir dir;
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  device.SetPanelRoom({60, 40, true});
  int number = 0;
  for (const OutcomeCase& c : Cases()) {
    SetStartValues();
    // Exactly one of the two match options is on, and it decides which kind of start is counted.
    // Both are set after the start values, which would otherwise overwrite them.
    MatchSettings.OptionValue[kStandardDmItem] = c.cooperativeMatch ? 0 : 1;
    MatchSettings.OptionValue[kCoOperativeItem] = c.cooperativeMatch ? 1 : 0;
    // A map of its own name each time: the panel reads a map once.
    const std::string name = "M" + std::to_string(++number) + ".MAP";
    dir.WriteFile(name, c.bytes);
    EXPECT_EQ(VerdictWords(ReadMapFile(name)), c.verdict) << c.what;

    ShowMapPanel(name);
    // Keeps the outcome word alone: "plays, 12 extra bytes" gives "plays". A verdict with no comma
    // or colon is kept whole, since the search then returns npos.
    const std::string word = c.verdict.substr(0, c.verdict.find_first_of(",:"));
    bool found = false;
    // Panel rows and columns count from 1. The search begins at row 2 and stops at the first row
    // that matches.
    for (int row = 2; row <= SidePanel.rows && !found; ++row) {
      std::string text;
      for (int column = 1; column <= static_cast<int>(word.size()); ++column) {
        text += static_cast<char>(SidePanel.At(column, row).glyph);
      }
      // Only the start of the row is compared, so "plays" would also match a row reading "plays
      // with faults"; the colour check below tells those two apart.
      if (text != word) continue;
      found = true;
      EXPECT_EQ(SidePanel.At(1, row).attribute, c.colour) << c.what;
    }
    EXPECT_TRUE(found) << c.what << ": no row begins with " << word;
  }
  // The device is a local of this test, so the console must let go of it before it is destroyed.
  AttachConsoleDevice(nullptr);
}

}  // namespace
