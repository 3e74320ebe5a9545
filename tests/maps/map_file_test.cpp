// The map reader on boards from the map builder: what a sound board gives,
// and the verdict on each way a file can be broken.
#include "maps/map_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "dos/seams.h"
#include "maps/map_wording.h"
#include "support/map_builder.h"
#include "support/temp_game_dir.h"

namespace {

TEST(MapFile, ASquareRoomIsUsableWithItsCountsOutlineAndStart) {
  const MapFacts facts = ReadMapBytes(SquareRoom().Bytes());
  EXPECT_EQ(facts.verdict, MapVerdict::Usable);
  EXPECT_EQ(facts.words, "usable");
  EXPECT_EQ(facts.sectors, 1);
  EXPECT_EQ(facts.walls, 4);
  EXPECT_EQ(facts.sprites, 0);
  EXPECT_EQ(facts.extraBytes, 0u);
  ASSERT_TRUE(facts.headerStart);
  EXPECT_EQ(facts.headerStart->at, (MapPoint{512, 512}));
  ASSERT_EQ(facts.outline.size(), 4u);
  EXPECT_EQ(facts.outline[1].from, (MapPoint{1024, 0}));
  EXPECT_EQ(facts.outline[1].to, (MapPoint{1024, 1024}));
  for (const MapSegment& segment : facts.outline) EXPECT_FALSE(segment.twoSided);
  EXPECT_EQ(facts.lowest, (MapPoint{0, 0}));
  EXPECT_EQ(facts.highest, (MapPoint{1024, 1024}));
}

// The joining wall stands in both rooms' loops, and is drawn once.
TEST(MapFile, TwoRoomsShareOneTwoSidedWall) {
  const MapFacts facts = ReadMapBytes(TwoRooms().Bytes());
  EXPECT_TRUE(facts.Usable()) << facts.words;
  ASSERT_EQ(facts.outline.size(), 7u);
  int twoSided = 0;
  for (const MapSegment& segment : facts.outline) {
    if (!segment.twoSided) continue;
    ++twoSided;
    EXPECT_EQ(segment.from, (MapPoint{1024, 0}));
    EXPECT_EQ(segment.to, (MapPoint{1024, 1024}));
  }
  EXPECT_EQ(twoSided, 1);
  EXPECT_EQ(facts.highest, (MapPoint{2048, 1024}));
}

TEST(MapFile, PlayerSpritesAreStartsByTheirLotag) {
  MapBuilder map = SquareRoom();
  map.Starts(7, 3);
  BuilderSprite notAPlayer;
  notAPlayer.picnum = 1404;
  map.sprites.push_back(notAPlayer);
  BuilderSprite otherLotag;
  otherLotag.picnum = 1405;
  otherLotag.lotag = 2;
  map.sprites.push_back(otherLotag);
  const MapFacts facts = ReadMapBytes(map.Bytes());
  EXPECT_TRUE(facts.Usable()) << facts.words;
  EXPECT_EQ(facts.sprites, 12);
  ASSERT_EQ(facts.deathmatchStarts.size(), 7u);
  ASSERT_EQ(facts.cooperativeStarts.size(), 3u);
  EXPECT_EQ(facts.deathmatchStarts[2].at, (MapPoint{160, 160}));
  EXPECT_EQ(facts.cooperativeStarts[0].at, (MapPoint{64 + 48 * 7, 64 + 48 * 7}));
  EXPECT_EQ(PlayersAllowed(facts.deathmatchStarts.size()), 8);
}

struct BrokenCase {
  const char* name;
  std::string bytes;
  MapVerdict verdict;
  std::string words;
};

std::string With(void (*change)(MapBuilder&)) {
  MapBuilder map = SquareRoom();
  change(map);
  return map.Bytes();
}

TEST(MapFile, EachBreakageHasItsVerdict) {
  const std::string room = SquareRoom().Bytes();
  const BrokenCase cases[] = {
      {"empty", "", MapVerdict::Truncated, "truncated: an empty file"},
      {"cut in the header", room.substr(0, 10), MapVerdict::Truncated,
       "truncated: ends in the header"},
      {"one byte short", room.substr(0, room.size() - 1), MapVerdict::Truncated,
       "truncated: ends before the sprites"},
      {"cut in the walls", room.substr(0, 26 + 40 + 2 + 40), MapVerdict::Truncated,
       "truncated: ends in the walls"},
      {"version 6", With([](MapBuilder& m) { m.version = 6; }), MapVerdict::Version,
       "version 6: made for an older engine"},
      {"version 8", With([](MapBuilder& m) { m.version = 8; }), MapVerdict::Version,
       "version 8: made for a newer engine"},
      {"text", "stand-in map file", MapVerdict::Version, "not a Build map (version 1,851,880,563)"},
      {"1,025 sectors", With([](MapBuilder& m) { m.sectors.resize(1025); }), MapVerdict::OverLimit,
       "1,025 sectors: over the game's 1,024"},
      {"8,193 walls", With([](MapBuilder& m) { m.walls.resize(8193); }), MapVerdict::OverLimit,
       "8,193 walls: over the game's 8,192"},
      {"4,097 sprites", With([](MapBuilder& m) { m.sprites.resize(4097); }), MapVerdict::OverLimit,
       "4,097 sprites: over the game's 4,096"},
      {"a negative count", With([](MapBuilder& m) { m.walls.resize(40000); }), MapVerdict::Damaged,
       "damaged: -25,536 walls"},
      {"point2 out of range", With([](MapBuilder& m) { m.walls[3].point2 = 9000; }),
       MapVerdict::Damaged, "damaged: wall 3 leads to wall 9,000"},
      {"nextwall out of range", With([](MapBuilder& m) { m.walls[2].nextWall = 4; }),
       MapVerdict::Damaged, "damaged: wall 2 leads to wall 4"},
      {"sprite in sector -1", With([](MapBuilder& m) { m.sprites.push_back({.sector = -1}); }),
       MapVerdict::Damaged, "damaged: sprite 0 is in sector -1"},
      {"sprite in sector 5,000", With([](MapBuilder& m) { m.sprites.push_back({.sector = 5000}); }),
       MapVerdict::Damaged, "damaged: sprite 0 is in sector 5,000"},
      {"start outside the sectors", With([](MapBuilder& m) { m.startSector = 1; }),
       MapVerdict::Damaged, "damaged: the start is in sector 1"},
  };
  for (const BrokenCase& c : cases) {
    const MapFacts facts = ReadMapBytes(c.bytes);
    EXPECT_EQ(facts.verdict, c.verdict) << c.name;
    EXPECT_EQ(facts.words, c.words) << c.name;
  }
}

// The game reads no further than the sprites: what follows is noted, and
// the map stays usable.
TEST(MapFile, BytesBehindTheSpritesAreNotedAndHarmless) {
  const MapFacts facts = ReadMapBytes(SquareRoom().Bytes() + "x");
  EXPECT_TRUE(facts.Usable()) << facts.words;
  EXPECT_EQ(facts.extraBytes, 1u);
}

// Every cut of a board with walls, sprites and starts is truncated, never
// more than that, and never read past its end (the sanitizers watch).
TEST(MapFile, EveryPrefixOfAMapIsTruncated) {
  MapBuilder map = TwoRooms();
  map.Starts(2, 1);
  const std::string whole = map.Bytes();
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const MapFacts facts = ReadMapBytes(std::string_view(whole).substr(0, size));
    EXPECT_EQ(facts.verdict, MapVerdict::Truncated) << size;
  }
  EXPECT_TRUE(ReadMapBytes(whole).Usable());
}

// A damaged wall costs the outline only that wall.
TEST(MapFile, ADamagedWallLeavesTheRestOfTheOutline) {
  MapBuilder map = TwoRooms();
  map.walls[5].point2 = -2;
  const MapFacts facts = ReadMapBytes(map.Bytes());
  EXPECT_EQ(facts.words, "damaged: wall 5 leads to wall -2");
  EXPECT_EQ(facts.outline.size(), 6u);
}

TEST(MapFile, FilesThatCannotBeReadSayWhyAndGoneOnesSayGone) {
  TempGameDir dir;
  dir.WriteFile("ROOM.MAP", SquareRoom().Bytes());
  dir.MakeDirectory("X.MAP");
  EXPECT_TRUE(ReadMapFile("ROOM.MAP").Usable());
  EXPECT_EQ(ReadMapFile("X.MAP").words, "unreadable: a directory");
  EXPECT_EQ(ReadMapFile("X.MAP").verdict, MapVerdict::Unreadable);
  EXPECT_EQ(ReadMapFile("NONE.MAP").words, "gone");
  EXPECT_EQ(ReadMapFile("NONE.MAP").verdict, MapVerdict::Gone);

  for (const FileOp op : {FileOp::Open, FileOp::Read}) {
    InjectFault(op, EIO);
    const MapFacts facts = ReadMapFile("ROOM.MAP");
    EXPECT_EQ(facts.verdict, MapVerdict::Unreadable) << static_cast<int>(op);
    EXPECT_NE(facts.words.find("Input/output error"), std::string::npos) << facts.words;
  }
  EXPECT_EQ(ArmedFaultCount(), 0u);
}

// A file far larger than any board is read no further than the largest
// board, and its size is still told.
TEST(MapFile, AHugeFileIsReadOnlyAsFarAsTheLargestBoard) {
  TempGameDir dir;
  const std::string room = SquareRoom().Bytes();
  dir.WriteFile("BIG.MAP", room);
  ASSERT_EQ(truncate("BIG.MAP", 1 << 30), 0);
  const MapFacts facts = ReadMapFile("BIG.MAP");
  EXPECT_TRUE(facts.Usable()) << facts.words;
  EXPECT_EQ(facts.fileBytes, std::uint64_t{1} << 30);
  EXPECT_EQ(facts.extraBytes, (std::uint64_t{1} << 30) - room.size());
}

// A board with 3 GiB behind it: past where a 32-bit off_t ends, its size is
// still told whole (a sparse file, which the library makes whatever off_t
// this build has: no disk is used).
TEST(MapFile, ABoardOfThreeGibibytesIsUsableAndItsSizeTold) {
  TempGameDir dir;
  const std::string room = SquareRoom().Bytes();
  const std::uint64_t size = std::uint64_t{3} << 30;
  dir.WriteFile("HUGE.MAP", room);
  std::filesystem::resize_file("HUGE.MAP", size);
  const MapFacts facts = ReadMapFile("HUGE.MAP");
  EXPECT_TRUE(facts.Usable()) << facts.words;
  EXPECT_EQ(facts.fileBytes, size);
  EXPECT_EQ(facts.extraBytes, size - room.size());
}

TEST(MapFile, TheLargestBoardTheEngineTakesIsUsable) {
  const std::string bytes = LargestMap().Bytes();
  EXPECT_EQ(bytes.size(), map_limit::kLargestMapBytes);
  const MapFacts facts = ReadMapBytes(bytes);
  EXPECT_TRUE(facts.Usable()) << facts.words;
  EXPECT_EQ(facts.deathmatchStarts.size(), 15u);
}

TEST(MapFile, GroupedNumbers) {
  EXPECT_EQ(GroupedNumber(0), "0");
  EXPECT_EQ(GroupedNumber(999), "999");
  EXPECT_EQ(GroupedNumber(1000), "1,000");
  EXPECT_EQ(GroupedNumber(-32768), "-32,768");
  EXPECT_EQ(GroupedNumber(-2147483648LL), "-2,147,483,648");
}

}  // namespace
