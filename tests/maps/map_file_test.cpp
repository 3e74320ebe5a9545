// The map reader on boards from the map builder: what a sound board gives,
// what a broken one still gives, and files that cannot be read. What the
// game makes of each way a board can be broken is in map_outcome_test.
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
  EXPECT_EQ(facts.outcome, MapOutcome::Plays);
  EXPECT_EQ(facts.fault, "");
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
  EXPECT_TRUE(facts.Plays()) << facts.fault;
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
  EXPECT_TRUE(facts.Plays()) << facts.fault;
  EXPECT_EQ(facts.sprites, 12);
  ASSERT_EQ(facts.deathmatchStarts.size(), 7u);
  ASSERT_EQ(facts.cooperativeStarts.size(), 3u);
  EXPECT_EQ(facts.deathmatchStarts[2].at, (MapPoint{640, 128}));
  EXPECT_EQ(facts.cooperativeStarts[0].at, (MapPoint{896, 384}));
  EXPECT_EQ(PlayersAllowed(facts.deathmatchStarts.size()), 8);
}

// The game reads no further than the sprites: what follows is noted, and
// the map stays usable.
TEST(MapFile, BytesBehindTheSpritesAreNotedAndHarmless) {
  const MapFacts facts = ReadMapBytes(SquareRoom().Bytes() + "x");
  EXPECT_TRUE(facts.Plays()) << facts.fault;
  EXPECT_EQ(facts.extraBytes, 1u);
}

// Every cut of a board with walls, sprites and starts is truncated, and
// never read past its end (the sanitizers watch, on buffers of the exact
// size): cut before its sprites the game will not start it, cut in them it
// plays without those the cut took.
TEST(MapFile, EveryPrefixOfAMapIsTruncated) {
  MapBuilder map = TwoRooms();
  map.Starts(2, 1);
  const std::string whole = map.Bytes();
  const std::size_t firstSprite = whole.size() - 3 * map_limit::kSpriteBytes;
  for (std::size_t size = 0; size < whole.size(); ++size) {
    const std::string cut = whole.substr(0, size);  // its own buffer, of its own size
    const MapFacts facts = ReadMapBytes(cut);
    EXPECT_EQ(facts.fault.rfind("truncated: ", 0), 0u) << size << ": " << facts.fault;
    const bool inTheSprites = size >= firstSprite;
    EXPECT_EQ(facts.outcome, inTheSprites ? MapOutcome::PlaysWithFaults : MapOutcome::WillNotStart)
        << size;
    if (inTheSprites) {
      // A sprite whose sector and status are there is loaded.
      const std::size_t held = size - firstSprite;
      const int loaded = static_cast<int>(held / 44 + (held % 44 >= 28 ? 1 : 0));
      EXPECT_EQ(facts.missingSprites, 3 - loaded) << size;
    }
  }
  EXPECT_TRUE(ReadMapBytes(whole).Plays());
}

// A damaged wall costs the outline only that wall.
TEST(MapFile, ADamagedWallLeavesTheRestOfTheOutline) {
  MapBuilder map = TwoRooms();
  map.walls[5].point2 = -2;
  const MapFacts facts = ReadMapBytes(map.Bytes());
  EXPECT_EQ(facts.fault, "wall 5's next point is wall -2, outside the 8 walls");
  EXPECT_EQ(facts.outline.size(), 6u);
}

TEST(MapFile, FilesThatCannotBeReadSayWhyAndGoneOnesSayGone) {
  TempGameDir dir;
  dir.WriteFile("ROOM.MAP", SquareRoom().Bytes());
  dir.MakeDirectory("X.MAP");
  EXPECT_TRUE(ReadMapFile("ROOM.MAP").Plays());
  EXPECT_EQ(ReadMapFile("X.MAP").fault, "unreadable: a directory");
  EXPECT_EQ(ReadMapFile("X.MAP").outcome, MapOutcome::WillNotStart);
  EXPECT_EQ(ReadMapFile("NONE.MAP").fault, "gone");
  EXPECT_EQ(ReadMapFile("NONE.MAP").outcome, MapOutcome::WillNotStart);

  for (const FileOp op : {FileOp::Open, FileOp::Read}) {
    InjectFault(op, EIO);
    const MapFacts facts = ReadMapFile("ROOM.MAP");
    EXPECT_EQ(facts.outcome, MapOutcome::WillNotStart) << static_cast<int>(op);
    EXPECT_NE(facts.fault.find("Input/output error"), std::string::npos) << facts.fault;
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
  EXPECT_TRUE(facts.Plays()) << facts.fault;
  EXPECT_EQ(facts.fileBytes, std::uint64_t{1} << 30);
  EXPECT_EQ(facts.extraBytes, (std::uint64_t{1} << 30) - room.size());
}

// A board with 3 GiB behind it: past where a 32-bit off_t ends, its size is
// still told whole (a sparse file, which the library makes whatever off_t
// this build has: no disk is used).
TEST(MapFile, ABoardOfThreeGibibytesPlaysAndItsSizeIsTold) {
  TempGameDir dir;
  const std::string room = SquareRoom().Bytes();
  const std::uint64_t size = std::uint64_t{3} << 30;
  dir.WriteFile("HUGE.MAP", room);
  std::filesystem::resize_file("HUGE.MAP", size);
  const MapFacts facts = ReadMapFile("HUGE.MAP");
  EXPECT_EQ(facts.outcome, MapOutcome::Plays) << facts.fault;
  EXPECT_EQ(facts.fileBytes, size);
  EXPECT_EQ(facts.extraBytes, size - room.size());
}

TEST(MapFile, TheLargestBoardTheEngineTakesIsUsable) {
  const std::string bytes = LargestMap().Bytes();
  EXPECT_EQ(bytes.size(), map_limit::kLargestMapBytes);
  const MapFacts facts = ReadMapBytes(bytes);
  EXPECT_TRUE(facts.Plays()) << facts.fault;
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
