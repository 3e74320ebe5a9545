// What the game makes of a map, for every kind of board the reader tells
// apart, in the match type it is judged for: the outcome word and the fault
// in the one wording, the colour the panel gives it, and for the boards
// whose outline is at stake, what the outline draws. The cases sit on the
// boundaries the engine draws: an index equal to its table's count is
// already outside it, a point on a wall is in no sector or in one.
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

// Builds the bytes of a square room after `change` has edited it. The room starts with one sector,
// walls 0 to 3, no sprites, corners from (0, 0) to (1024, 1024) and player 1 at (512, 512), and
// the indexes and counts in the cases below are measured against that. Each call edits a fresh
// room, so no case sees another's changes.
std::string Room(const std::function<void(MapBuilder&)>& change) {
  MapBuilder map = SquareRoom();
  change(map);
  return map.Bytes();
}

std::string RoomWithStarts(int deathmatch, int cooperative) {
  return Room([=](MapBuilder& m) { m.Starts(deathmatch, cooperative); });
}

// What the outline draws: its segments, the width of its frame, and its
// notes, each when given.
struct Drawn {
  // Negative means the case does not check this number, which is what a case that leaves `drawn`
  // out gets. Zero would be checked.
  int segments = -1;
  std::int64_t width = -1;
  // Compared only when `width` is given; an empty text then asserts that the outline has no notes
  // at all.
  std::string notes;
};

// One board and what is expected of it. The last two members have defaults, so a case that names
// neither is judged as a deathmatch and its outline is not looked at; a case that checks the
// outline has to name the kind first, even for a deathmatch.
struct OutcomeCase {
  const char* what;
  std::string bytes;
  std::string verdict;  // VerdictWords: the outcome word and the fault
  std::uint8_t colour;
  StartKind kind = StartKind::Deathmatch;  // the starts the match counts
  Drawn drawn{};
};

// The verdict's text up to the fault. The colon matters beyond the wording: the test cuts the
// verdict at its first comma or colon to get the word it looks for in the panel.
const std::string kRed = "will not start: ";
const std::string kYellowWord = "plays with faults: ";
constexpr StartKind kCoop = StartKind::Cooperative;
constexpr StartKind kDm = StartKind::Deathmatch;

// A square room with starts of each kind, where the `moved` start of its
// kind (counted from 0) stands at (x, y).
std::string StartAt(int deathmatch, int cooperative, int moved, std::int32_t x, std::int32_t y) {
  // `moved` is an index into the whole sprite table, where the deathmatch starts come before the
  // co-operative ones, and it must be below the sum of both counts. StartAt(2, 2, 3, 5000, 5000)
  // therefore moves co-operative start 2, as 3 is the two deathmatch starts plus 1; the verdicts
  // count from 1 within a kind.
  return Room([=](MapBuilder& m) {
    m.Starts(deathmatch, cooperative);
    m.sprites[static_cast<std::size_t>(moved)].x = x;
    m.sprites[static_cast<std::size_t>(moved)].y = y;
  });
}

// The square room and a room far off to the east that nothing joins, but
// for `link`; player 1 starts in the far room when `startFar`.
std::string FarRoom(const std::function<void(MapBuilder&)>& link, bool startFar = false) {
  // The near room stays sector 0 and the added one becomes sector 1, with its east wall at
  // 24,000,000 + 1,024. A frame around both is thus 24,001,024 wide, and a frame around either
  // alone is 1,024. The far start moves only in x, as y 512 is the middle of both rooms. Capturing
  // by reference is sound because Room calls the change before it returns.
  return Room([&](MapBuilder& m) {
    m.Room(24000000, 0, 1024);
    if (startFar) m.startX = 24000512;
    link(m);
  });
}

// Rooms joined by effectors that carry a player, and ones that do not.
std::vector<OutcomeCase> EffectorCases() {
  // The arguments of Effector are the sector, the lotag and the hitag. An effector joins the rooms
  // only when its partner has a fitting lotag and the same hitag: 7 with 7, 7 with 23, or 17 with
  // 17. All these boards keep eight segments in the outline, so it is the width and the note that
  // show whether the far room counted as reachable.
  return {
      {"a room far off behind a teleporter",
       FarRoom([](MapBuilder& m) {
         m.Effector(0, 7, 5);
         m.Effector(1, 7, 5);
       }),
       "plays",
       kLightGreen,
       kDm,
       {8, 24001024, ""}},
      {"a room far off behind a one-way transport",
       FarRoom([](MapBuilder& m) {
         m.Effector(0, 7, 9);
         m.Effector(1, 23, 9);
       }),
       "plays",
       kLightGreen,
       kDm,
       {8, 24001024, ""}},
      {"a room far off behind a transport elevator",
       FarRoom([](MapBuilder& m) {
         m.Effector(1, 17, 3);
         m.Effector(0, 17, 3);
       }),
       "plays",
       kLightGreen,
       kDm,
       {8, 24001024, ""}},
      {"a teleporter to another hitag leads nowhere",
       FarRoom([](MapBuilder& m) {
         // The lotags fit but hitags 5 and 6 differ, so the frame shrinks to the near room's
         // 1,024.
         m.Effector(0, 7, 5);
         m.Effector(1, 7, 6);
       }),
       "plays",
       kLightGreen,
       kDm,
       {8, 1024, "(an unreachable room is left out)"}},
      {"an effector of another kind leads nowhere",
       FarRoom([](MapBuilder& m) {
         m.Effector(0, 8, 5);
         m.Effector(1, 8, 5);
       }),
       "plays",
       kLightGreen,
       kDm,
       {8, 1024, "(an unreachable room is left out)"}},
  };
}

// Boards that differ in what is drawn or framed. Two rooms have eight walls: when the joining wall
// and its partner coincide it is drawn once, giving 7 segments, and when they lie apart both are
// drawn, giving 8. The last case checks only the verdict: a start at x 0 is on the west wall,
// which counts as outside.
std::vector<OutcomeCase> OutlineCases() {
  return {
      {"player 1 in the far room, the near one unreachable",
       FarRoom([](MapBuilder&) {}, true),
       "plays",
       kLightGreen,
       kDm,
       {8, 1024, "(an unreachable room is left out)"}},
      {"a stray point far off on both sides",
       RoomWithStrayPoints().Bytes(),
       "plays",
       kLightGreen,
       kDm,
       {6, 1024, "(2 far-off points are left out)"}},
      {"a two-sided wall whose partner lies elsewhere",
       ShiftedRooms().Bytes(),
       "plays",
       kLightGreen,
       kDm,
       {8, 2048, ""}},
      {"a two-sided wall whose partner meets it",
       TwoRooms().Bytes(),
       "plays",
       kLightGreen,
       kDm,
       {7, 2048, ""}},
      {"a deathmatch start on a wall of no sector's", StartAt(3, 0, 0, 0, 512),
       kYellowWord + "deathmatch start 1 is outside the map", kYellow},
  };
}

// Boards just inside each limit. The game takes 16 player sprites including player 1's, so 15
// starts of the kind the match uses still fit, while starts of the other kind may pass 16 or stand
// outside the map. A point on the east wall, x 1024, is in the room, though one on the west wall
// is not. The start sector stored in the file does not decide the verdict.
std::vector<OutcomeCase> PlayingCases() {
  const std::string room = SquareRoom().Bytes();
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
       kCoop},
      {"17 deathmatch starts in a co-operative match", RoomWithStarts(17, 0), "plays", kLightGreen,
       kCoop},
      {"16 co-operative starts in a deathmatch", RoomWithStarts(0, 16), "plays", kLightGreen},
      {"17 co-operative starts in a deathmatch", RoomWithStarts(3, 17), "plays", kLightGreen},
      {"a deathmatch start on the east wall, in the room", StartAt(3, 0, 2, 1024, 512), "plays",
       kLightGreen},
      {"a co-operative start outside, in a deathmatch", StartAt(2, 2, 3, 5000, 5000), "plays",
       kLightGreen},
      {"a triangle of 32,768 with the start in it", RightTriangle(32768).Bytes(), "plays",
       kLightGreen},

  };
}

std::vector<OutcomeCase> FaultCases() {
  // Three sprites of 44 bytes, 132 in all, end the file. Cutting 50 leaves 82: one whole sprite
  // and 38 bytes of the second, which reach past the 28 that hold its sector and status, so two
  // are loaded and one is missing. In the next two cases 27 bytes of the last sprite are too few
  // and 28 are just enough.
  const std::string cutSprites = RoomWithStarts(2, 1);
  return {
      // It plays, with faults the engine survives.
      {"cut in the sprites", cutSprites.substr(0, cutSprites.size() - 50),
       kYellowWord + "truncated: 1 of 3 sprites missing", kYellow},
      {"the last sprite cut before its sector and status",
       cutSprites.substr(0, cutSprites.size() - 44 + 27),
       kYellowWord + "truncated: 1 of 3 sprites missing", kYellow},
      // Its lotag cut off, the co-operative start is read as the engine's
      // zeroed table holds it: a deathmatch start.
      {"the last sprite cut after its sector and status",
       cutSprites.substr(0, cutSprites.size() - 44 + 28),
       kYellowWord + "truncated: the last of 3 sprites is cut short", kYellow},
      {"player 2's deathmatch start outside every sector", StartAt(4, 0, 0, 5000, 512),
       kYellowWord + "deathmatch start 1 is outside the map", kYellow},
      {"the third deathmatch start outside every sector", StartAt(4, 1, 2, -700, 512),
       kYellowWord + "deathmatch start 3 is outside the map", kYellow},
      {"a co-operative start outside, in a co-operative match", StartAt(2, 2, 3, 5000, 5000),
       kYellowWord + "co-operative start 2 is outside the map", kYellow, kCoop},
      {"a start outside beats the file's fault", Room([](MapBuilder& m) {
         // Two faults on one board: the start lies 3 units north of the room, and wall 2 points
         // past the table. The verdict names only one, so this fixes which of them wins.
         m.Starts(1, 0);
         m.sprites[0].y = -3;
         m.walls[2].nextWall = 4;
       }),
       kYellowWord + "deathmatch start 1 is outside the map", kYellow},
  };
}

// Indexes that lead outside the map's own tables without stopping the game. A sprite's sector may
// be anything from the map's sector count up to 1,023, the last place in the engine's table, and
// stay yellow; -1 and 1,024 are among the red cases. The negative neighbours tried here are not
// -1, since that is how Build marks a wall with nothing behind it.
std::vector<OutcomeCase> TableFaultCases() {
  return {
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
         // The pair is the first wall and the wall count, so this sector claims walls 100 and 101
         // of a map that has four.
         m.sectors.push_back({100, 2});
       }),
       kYellowWord + "sector 1, a leftover of 2 walls, lies outside the walls", kYellow},
      {"a leftover of no walls", Room([](MapBuilder& m) {
         m.sectors.push_back({0, 0});
       }),
       kYellowWord + "sector 1, a leftover of 0 walls, lies outside the walls", kYellow},
      {"a leftover with a negative first wall", Room([](MapBuilder& m) {
         // Claims walls -5 to -2, all before the table.
         m.sectors.push_back({-5, 4});
       }),
       kYellowWord + "sector 1, a leftover of 4 walls, lies outside the walls", kYellow},
      {"a bad next point in a leftover's wall", Room([](MapBuilder& m) {
         // These become walls 4 and 5, and the sector added below owns just them. Wall 4 leads to
         // 5 properly; wall 5 leads to 99. The same fault in the room that player 1 stands in is
         // red.
         m.walls.push_back({5000, 5000, 5});
         m.walls.push_back({5100, 5000, 99});
         m.sectors.push_back({4, 2});
       }),
       kYellowWord + "wall 5's next point is wall 99, outside the 6 walls, in a leftover sector",
       kYellow},

  };
}

// Files cut before their sprites, wrong versions, counts out of range and broken loops. Counts are
// stored in 16 signed bits, so 40,000 walls read back as 40,000 - 65,536 = -25,536. The version is
// the first four bytes, lowest first: the text's "stan" is 0x6E617473, or 1,851,880,563. Unlike a
// neighbour, a next point of -1 is a fault, because every wall has to lead on to another.
std::vector<OutcomeCase> RedCases() {
  const std::string room = SquareRoom().Bytes();
  return {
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
  };
}

// Faults of position and reach that stop the game. The player limit is crossed at 16 starts of the
// match's kind, since player 1's sprite makes 17; the message counts that kind alone, so the 4
// deathmatch starts of the last co-operative case go unmentioned. Of the triangles, the one of
// 32,768 plays and the one of 65,536 does not: 65,536 squared is 2^32, more than 32 bits hold.
std::vector<OutcomeCase> RedTableCases() {
  return {
      {"a sprite in sector -1", Room([](MapBuilder& m) { m.sprites.push_back({.sector = -1}); }),
       kRed + "sprite 0 is in sector -1", kLightRed},
      {"a sprite in sector 1,024",
       Room([](MapBuilder& m) { m.sprites.push_back({.sector = 1024}); }),
       kRed + "sprite 0 is in sector 1,024, past the game's 1,024", kLightRed},
      {"a sector's last wall one past the table", Room([](MapBuilder& m) {
         // The added room owns walls 4 to 7. With a count of 5 its last wall is 4 + 5 - 1 = 8, one
         // past the end.
         m.Room(2048, 0, 1024);
         m.sectors[1].wallCount = 5;
       }),
       kRed + "sector 1 ends at wall 8, past the map's 8 walls", kLightRed},
      {"106 sectors and no walls", Room([](MapBuilder& m) {
         // Every sector claims walls 0 to 3 of an empty table; the verdict names the first one.
         m.walls.clear();
         m.sectors.assign(106, {0, 4});
       }),
       kRed + "sector 0 ends at wall 3, past the map's 0 walls", kLightRed},
      {"player 1 outside every sector", Room([](MapBuilder& m) { m.startX = 5000; }),
       kRed + "player 1 starts outside the map", kLightRed},
      {"player 1 outside by the engine's wrap-around", RightTriangle(65536).Bytes(),
       kRed + "player 1 starts outside the map", kLightRed},
      {"16 deathmatch starts in a deathmatch", RoomWithStarts(16, 0),
       kRed + "too many player sprites (16 deathmatch starts and player 1's; the game takes 16)",
       kLightRed},
      {"17 deathmatch starts in a deathmatch", RoomWithStarts(17, 2),
       kRed + "too many player sprites (17 deathmatch starts and player 1's; the game takes 16)",
       kLightRed},
      {"16 co-operative starts in a co-operative match", RoomWithStarts(0, 16),
       kRed + "too many player sprites (16 co-operative starts and player 1's; the game takes 16)",
       kLightRed, kCoop},
      {"17 co-operative starts in a co-operative match", RoomWithStarts(4, 17),
       kRed + "too many player sprites (17 co-operative starts and player 1's; the game takes 16)",
       kLightRed, kCoop},
      {"player 1 on the room's west wall", Room([](MapBuilder& m) { m.startX = 0; }),
       kRed + "player 1 starts outside the map", kLightRed},
  };
}

// Gathers the groups into the one list the test walks. A new group has to be added here, or its
// boards are never tried.
std::vector<OutcomeCase> Cases() {
  std::vector<OutcomeCase> cases = EffectorCases();
  for (const auto& more : {OutlineCases(), PlayingCases(), FaultCases(), TableFaultCases(),
                           RedCases(), RedTableCases()}) {
    cases.insert(cases.end(), more.begin(), more.end());
  }
  return cases;
}

// Puts one space between notes and none at the ends; no notes give an empty text, which is what a
// case with no note expects.
std::string Joined(const std::vector<std::string>& notes) {
  std::string text;
  for (const std::string& note : notes) text += (text.empty() ? "" : " ") + note;
  return text;
}

void ExpectDrawn(const MapFacts& facts, const OutcomeCase& c) {
  if (c.drawn.segments >= 0) {
    EXPECT_EQ(facts.outline.size(), static_cast<std::size_t>(c.drawn.segments)) << c.what;
  }
  if (c.drawn.width >= 0) {
    // Widened before subtracting, because two 32-bit coordinates can lie further apart than 32
    // bits can tell.
    EXPECT_EQ(std::int64_t{facts.highest.x} - facts.lowest.x, c.drawn.width) << c.what;
    EXPECT_EQ(Joined(OutlineNotes(facts)), c.drawn.notes) << c.what;
  }
}

// Takes every board through the full reading, the verdict-only reading and the panel, and expects
// the three to agree. The checks do not stop the test, so one bad case leaves the rest to run, and
// `what` in each message tells which board failed.
TEST(MapOutcome, EachKindOfBoardHasItsOutcomeFaultAndColour) {
  TempGameDir dir;
  ScriptedKeys device;
  AttachConsoleDevice(&device);
  device.SetPanelRoom({60, 40, true});
  int number = 0;
  for (const OutcomeCase& c : Cases()) {
    // Start values come first in each round, as they would otherwise overwrite the match type set
    // below, and so that nothing is carried over from the case before.
    SetStartValues();
    const bool cooperative = c.kind == StartKind::Cooperative;
    // The panel is given only a file name, so it has to learn the match type from these two
    // options; VerdictWords is told it directly. Both must describe the same match or the colours
    // would be judged against the wrong starts.
    MatchSettings.OptionValue[kStandardDmItem] = cooperative ? 0 : 1;
    MatchSettings.OptionValue[kCoOperativeItem] = cooperative ? 1 : 0;
    // A map of its own name each time: the panel reads a map once.
    const std::string name = "M" + std::to_string(++number) + ".MAP";
    dir.WriteFile(name, c.bytes);
    const MapFacts facts = ReadMapFile(name);
    EXPECT_EQ(VerdictWords(facts, c.kind), c.verdict) << c.what;
    // The listing reads the verdict alone, and comes to the same.
    EXPECT_EQ(VerdictWords(ReadMapFile(name, MapReading::Verdict), c.kind), c.verdict) << c.what;
    ExpectDrawn(facts, c);

    ShowMapPanel(name);
    // Keeps the outcome word alone: "plays, 12 extra bytes" becomes "plays". A verdict with
    // neither comma nor colon is kept whole, since substr accepts npos as a length.
    const std::string word = c.verdict.substr(0, c.verdict.find_first_of(",:"));
    bool found = false;
    // Stops at the first row that begins with the word. As only that many columns are compared,
    // "plays" also matches a row reading "plays with faults"; the colour check tells those two
    // apart.
    for (int row = 2; row <= SidePanel.rows && !found; ++row) {
      std::string text;
      for (int column = 1; column <= static_cast<int>(word.size()); ++column) {
        text += static_cast<char>(SidePanel.At(column, row).glyph);
      }
      if (text != word) continue;
      found = true;
      EXPECT_EQ(SidePanel.At(1, row).attribute, c.colour) << c.what;
    }
    EXPECT_TRUE(found) << c.what << ": no row begins with " << word;
  }
  // The console was given the address of a local object, so it has to be detached before `device`
  // goes out of scope.
  AttachConsoleDevice(nullptr);
}

}  // namespace
