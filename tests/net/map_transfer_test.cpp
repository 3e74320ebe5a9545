// A map from the host's lobby: which names may name a file at all; what the
// map folder holds beside the host's map; keeping it with nothing replaced,
// nothing the game will not start kept, and nothing half-written left.
#include "net/map_transfer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/map_builder.h"
#include "support/temp_game_dir.h"

namespace {

// The span only points into the text and owns nothing. A temporary string passed in lives until
// the end of the whole call expression, which is enough for the calls below, but the span must not
// be stored.
std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(MapTransfer, OnlyAPlainDosMapNameIsUsed) {
  // Either letter case will do, and DUKEDM01 has the full 8 characters a DOS name allows before
  // the dot.
  for (const char* name : {"ARENA.MAP", "a.map", "DUKEDM01.Map", "X-1_2.MAP"}) {
    EXPECT_TRUE(IsSafeNetworkMapName(name)) << name;
  }
  for (const char* name : {"", "ARENA", "ARENA.EXE", "../X.MAP", "..MAP", "A/B.MAP", "A\\B.MAP",
                           "C:X.MAP", "TOOLONGNAME.MAP", "A.MAPS", ".MAP", "A B.MAP", "A\x01.MAP",
                           "A*.MAP", "A?.MAP", "A\x7f.MAP", "A.B.MAP", "A|B.MAP"}) {
    EXPECT_FALSE(IsSafeNetworkMapName(name)) << name;
  }
}

TEST(MapTransfer, TheCopyIsKeptBesideAndNeverOverADifferentFile) {
  TempGameDir dir;
  const std::string map = SquareRoom().Bytes();
  // Also a map that could be started, with only the player starts changed, so it is its contents
  // that make it different and not a fault in it.
  const std::string other = [] {
    MapBuilder room = SquareRoom();
    room.Starts(3, 0);
    return room.Bytes();
  }();
  std::filesystem::create_directory(dir.Path() + "/maps");
  dir.WriteFile("maps/arena.map", other);
  const std::string folder = MapFolderOf("maps/");
  const Sha256Digest sha = Sha256Of(Bytes(map));
  const auto size = static_cast<std::uint32_t>(map.size());
  EXPECT_EQ(LocalMapCopy(folder, "ARENA.MAP", size, sha), MapCopy::Different)
      << "found under any letter case";
  EXPECT_EQ(LocalMapCopy(folder, "OTHER.MAP", size, sha), MapCopy::Missing);
  // The result is the reason in words; an empty string means the map was kept.
  EXPECT_EQ(KeepFetchedMap(folder, "ARENA.MAP", Bytes(map)),
            "a different map of that name is there");
  EXPECT_EQ(dir.ReadFile("maps/arena.map"), other);

  // The test has made only maps, not maps/NET, and the map must be kept there all the same.
  const std::string net = MapFolderOf("maps/NET/");
  EXPECT_EQ(KeepFetchedMap(net, "ARENA.MAP", Bytes(map)), "");
  EXPECT_EQ(dir.ReadFile("maps/NET/ARENA.MAP"), map);
  EXPECT_EQ(LocalMapCopy(net, "arena.map", size, sha), MapCopy::Same);
  // The name comes back as the folder spells it, not as it was asked for.
  EXPECT_EQ(LocalMapName(folder, "ARENA.MAP"), "arena.map");
}

TEST(MapTransfer, WhatWillNotStartOrFailsMidwayLeavesNothing) {
  TempGameDir dir;
  std::filesystem::create_directory(dir.Path() + "/maps");
  MapBuilder broken = SquareRoom();
  // The name is fine here, so it is the map itself that is turned down, before a file of it stays
  // in the folder.
  broken.version = 8;
  const std::string folder = MapFolderOf("maps/");
  EXPECT_NE(KeepFetchedMap(folder, "NEW.MAP", Bytes(broken.Bytes())).find("will not start"),
            std::string::npos);
  EXPECT_EQ(KeepFetchedMap(folder, "../NEW.MAP", Bytes(SquareRoom().Bytes())),
            "its name is not a DOS map name");
  InjectFault(FileOp::Write, EIO, 0);
  EXPECT_NE(KeepFetchedMap(folder, "NEW.MAP", Bytes(SquareRoom().Bytes())), "");
  // The fault is put away before the folder is listed, so that it touches neither the rest of this
  // test nor the next one.
  ResetDosSeams();
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(dir.Path() + "/maps")) {
    left.push_back(entry.path().filename().string());
  }
  // The message after the check is evaluated only when the check fails, so front is never called
  // on an empty list.
  EXPECT_TRUE(left.empty()) << left.front();
}

}  // namespace
