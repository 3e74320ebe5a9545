// The outline of a map in character cells: drawn centred in the room it is
// given, at the map's own shape, and in a cell shared by starts the one that
// matters most shown (player 1's, then a deathmatch start, then a
// co-operative one).
#include "maps/map_outline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/map_builder.h"

namespace {

MapFacts Square(std::int32_t side) {
  MapFacts facts;
  const MapPoint corners[] = {{0, 0}, {side, 0}, {side, side}, {0, side}};
  for (int i = 0; i < 4; ++i) facts.outline.push_back({corners[i], corners[(i + 1) % 4], false});
  facts.lowest = {0, 0};
  facts.highest = {side, side};
  return facts;
}

// The first and last column (or row) with anything drawn, from 0.
std::pair<int, int> DrawnSpan(const MapOutline& outline, bool across) {
  int first = -1, last = -1;
  const int count = across ? outline.columns : outline.rows;
  for (int i = 0; i < count; ++i) {
    bool drawn = false;
    const int other = across ? outline.rows : outline.columns;
    for (int j = 0; j < other; ++j) {
      const OutlineCell& cell = across ? outline.At(i, j) : outline.At(j, i);
      drawn |= (cell.oneSided | cell.twoSided) != 0 || cell.start != 0;
    }
    if (!drawn) continue;
    if (first < 0) first = i;
    last = i;
  }
  return {first, last};
}

TEST(MapOutline, ASquareStandsInTheMiddleOfARoomOfAnotherShape) {
  struct Case {
    const char* what;
    int columns, rows;
    OutlineGlyphs glyphs;
    bool across;  // the direction with room to spare
  };
  const std::vector<Case> cases = {
      {"wide, braille", 40, 5, OutlineGlyphs::Braille, true},
      {"wide, ASCII", 40, 5, OutlineGlyphs::Ascii, true},
      {"tall, braille", 6, 20, OutlineGlyphs::Braille, false},
      {"tall, ASCII", 6, 20, OutlineGlyphs::Ascii, false},
  };
  for (const Case& c : cases) {
    const MapOutline outline = DrawOutline(Square(1000), c.columns, c.rows, c.glyphs);
    const auto [first, last] = DrawnSpan(outline, c.across);
    const int count = c.across ? c.columns : c.rows;
    ASSERT_GE(first, 0) << c.what;
    EXPECT_GT(first, 0) << c.what << ": not centred, it starts at the edge";
    EXPECT_LE(std::abs(first - (count - 1 - last)), 1) << c.what << ": " << first << ".." << last;
    const auto [firstOther, lastOther] = DrawnSpan(outline, !c.across);
    EXPECT_EQ(firstOther, 0) << c.what << ": the square does not fill the narrow direction";
    EXPECT_EQ(lastOther, (c.across ? c.rows : c.columns) - 1) << c.what;
  }
}

TEST(MapOutline, ASharedCellShowsTheStartThatMattersMost) {
  struct Case {
    const char* what;
    bool playerOne, deathmatch, cooperative;
    char shown;
  };
  const std::vector<Case> cases = {
      {"a deathmatch and a co-operative start", false, true, true, 'D'},
      {"a co-operative start alone", false, false, true, 'C'},
      {"player 1's over both others", true, true, true, 'P'},
      {"player 1's over a co-operative start", true, false, true, 'P'},
  };
  for (const Case& c : cases) {
    MapFacts facts = Square(1000);
    const MapStart spot{{500, 500}};
    if (c.playerOne) facts.headerStart = spot;
    if (c.deathmatch) facts.deathmatchStarts.push_back(spot);
    if (c.cooperative) facts.cooperativeStarts.push_back(spot);
    const MapOutline outline = DrawOutline(facts, 20, 10, OutlineGlyphs::Ascii);
    std::string starts;
    for (const OutlineCell& cell : outline.cells) {
      if (cell.start != 0) starts += cell.start;
    }
    EXPECT_EQ(starts, std::string(1, c.shown)) << c.what;
  }
}

// A room whose walls all name walls of another room as their other side,
// walls that do not name them back (a stale nextwall an editor left), is
// drawn: each side that does not lead back draws its own wall.
TEST(MapOutline, ARoomBehindStaleOtherSidesIsDrawn) {
  MapBuilder map;
  map.Room(0, 0, 1024);
  map.Room(4096, 0, 1024);  // detached, far to the right
  for (int wall = 4; wall < 8; ++wall) {
    map.walls[static_cast<std::size_t>(wall)].nextWall = static_cast<std::int16_t>(wall - 4);
  }
  const MapFacts facts = ReadMapBytes(map.Bytes());
  ASSERT_EQ(facts.outline.size(), 8u) << facts.fault;
  const MapOutline outline = DrawOutline(facts, 40, 8, OutlineGlyphs::Ascii);
  const auto [first, last] = DrawnSpan(outline, true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 39) << "the room on the right is missing";

  // Two sides that lead to each other are still one line.
  const MapFacts joined = ReadMapBytes(TwoRooms().Bytes());
  EXPECT_EQ(joined.outline.size(), 7u);
}

// Rooms nobody reaches and stray points far off the bulk of the walls are
// left out of the frame, and counted, so the map keeps its size in the
// drawing; a map whose far parts are real (a large arena around a detailed
// middle) keeps them.
TEST(MapOutline, AFarOffPointDoesNotShrinkTheDrawing) {
  struct Case {
    const char* what;
    MapBuilder map;
    int leftOut;         // far-off points and unreachable rooms
    std::int32_t width;  // of the frame
  };
  MapBuilder stray = SquareRoom();
  stray.walls.push_back({24000000, 24000000, 4});  // a leftover's lone wall
  stray.sectors.push_back({4, 1});
  MapBuilder strayRoom = SquareRoom();
  strayRoom.Room(-30000000, 0, 64);  // a leftover room of 4 points, far to the left
  for (int i = 0; i < 200; ++i) strayRoom.Room(64 * (i % 16), 64 * (i / 16), 32);
  MapBuilder arena;
  arena.Room(0, 0, 65536);
  for (int i = 0; i < 400; ++i) arena.Room(32000 + 64 * (i % 20), 32000 + 64 * (i / 20), 32);
  const std::vector<Case> cases = {
      {"a stray point", stray, 1, 1024},
      {"a far leftover room", strayRoom, 1, 1024},
      {"an arena around a detailed middle", arena, 0, 65536},
      {"the largest map", LargestMap(), 0, 32 * 512},
  };
  for (const Case& c : cases) {
    const MapFacts facts = ReadMapBytes(c.map.Bytes());
    EXPECT_EQ(facts.farPointsLeftOut + facts.unreachableRoomsLeftOut, c.leftOut) << c.what;
    EXPECT_EQ(facts.highest.x - facts.lowest.x, c.width) << c.what;
    const int rows = OutlineRows(facts, 30, 20, OutlineGlyphs::Braille);
    const MapOutline outline = DrawOutline(facts, 30, rows, OutlineGlyphs::Braille);
    const auto [first, last] = DrawnSpan(outline, true);
    EXPECT_GE(last - first + 1, 15) << c.what << ": drawn in columns " << first << ".." << last;
  }
}

// A room far off that a teleporter leads to is part of the drawing, and so
// is player 1's start in it: both rooms at the ends of the frame, the
// start marked, however far apart they are.
TEST(MapOutline, ATeleportersFarRoomIsDrawnWithTheStartInIt) {
  MapBuilder map = SquareRoom();
  map.Room(24000000, 0, 1024);
  map.Effector(0, 7, 4);
  map.Effector(1, 7, 4);
  map.startX = 24000512;
  const MapFacts facts = ReadMapBytes(map.Bytes());
  EXPECT_EQ(facts.farPointsLeftOut + facts.unreachableRoomsLeftOut, 0);
  const MapOutline outline = DrawOutline(facts, 40, 4, OutlineGlyphs::Ascii);
  const auto [first, last] = DrawnSpan(outline, true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(last, 39);
  int marked = 0;
  for (const OutlineCell& cell : outline.cells) marked += cell.start == 'P';
  EXPECT_EQ(marked, 1);
}

}  // namespace
