// The map catalogue on temporary directories: what MapPath finds, the
// sentinel list, the names taken from the find record, and the heap.
#include "maps/map_list.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "console/screen_memory.h"
#include "dos/failure.h"
#include "dos/heap_arena.h"
#include "dos/seams.h"
#include "match/match_settings.h"
#include "support/temp_game_dir.h"

namespace {

using Names = std::vector<std::string>;

// The names of MapList from FirstMap on, checking every link on the way.
Names ListedNames() {
  Names names;
  const MapEntry* previous = nullptr;
  for (const MapEntry* entry = MapList.FirstMap; entry != nullptr; entry = entry->Next) {
    EXPECT_EQ(entry->Prev, previous) << "at " << entry->Name.str();
    names.push_back(entry->Name.str());
    previous = entry;
  }
  EXPECT_EQ(MapList.MapCursor, MapList.FirstMap);
  return names;
}

// "m7.map"; built by appending, which GCC 12 at -O3 does not misread.
std::string NumberedMap(int i) {
  std::string name = "m";
  name += std::to_string(i);
  name += ".map";
  return name;
}

const Names kSentinelOnly = {std::string(NoMapSentinel)};

class MapCatalogue : public ::testing::Test {
 protected:
  void Touch(const std::string& name) const { dir.WriteFile(name, ""); }
  Names Build(const std::string& mapPath) {
    MatchSettings.MapPath = mapPath;
    StartupHeapMark = MarkHeap();
    BuildMapList();
    return ListedNames();
  }
  TempGameDir dir;
};

TEST_F(MapCatalogue, MapPathChoosesDirectoryAndPrefix) {
  dir.MakeDirectory("maps");
  dir.MakeDirectory("longmapsdirs");
  dir.MakeDirectory("empty");
  for (const char* name :
       {"maps/E1L1.MAP", "maps/dm.Map", "maps/x.map", "maps/readme.txt", "maps/castle.map",
        "longmapsdirs/inside.map", "top.map", "longmaps.map"}) {
    Touch(name);
  }
  dir.MakeDirectory("maps/Sub.MAP");
  Touch("notadir");
  struct Case {
    std::string mapPath;
    Names names;
  };
  const std::vector<Case> cases = {
      {"", {"longmaps.map", "top.map"}},
      {"maps/", {"castle.map", "dm.Map", "E1L1.MAP", "Sub.MAP", "x.map"}},
      {"MAPS\\/", {"castle.map", "dm.Map", "E1L1.MAP", "Sub.MAP", "x.map"}},
      // A slash in the middle only: the last part is a prefix in the parent.
      {"maps/c", {"castle.map"}},
      {"./maps/e", {"E1L1.MAP"}},
      // Twelve characters without a slash name no directory: DOS keeps eight
      // of them for the name field, in the current directory.
      {"longmapsdirs", {"longmaps.map"}},
      {"empty/", kSentinelOnly},
      {"nowhere/", kSentinelOnly},
      {"notadir/", kSentinelOnly},
      {"Z:\\MAPS\\/", kSentinelOnly},
  };
  for (const Case& c : cases) {
    ResetMapList();
    EXPECT_EQ(Build(c.mapPath), c.names) << "MapPath \"" << c.mapPath << "\"";
  }
}

TEST_F(MapCatalogue, SentinelStandsAloneWhenFindFirstFails) {
  Touch("a.map");
  InjectFault(FileOp::FindFirst, EACCES);
  EXPECT_EQ(Build(""), kSentinelOnly);
  EXPECT_EQ(MapList.FirstMap->Prev, nullptr);
  EXPECT_EQ(MapList.FirstMap->Next, nullptr);
  EXPECT_EQ(MapList.FirstMap->Name.size(), 12u);
}

TEST_F(MapCatalogue, NamesComeWholeFromTheFindRecord) {
  // After a full 12-character name the record's field still holds its tail
  // behind the zero of a shorter one.
  Touch("AAAAAAAA.MAP");
  Touch("B.MAP");
  Touch("c12345.map");
  EXPECT_EQ(Build(""), (Names{"AAAAAAAA.MAP", "B.MAP", "c12345.map"}));
}

TEST_F(MapCatalogue, OneMapHasNoNeighbours) {
  Touch("only.map");
  EXPECT_EQ(Build(""), Names{"only.map"});
  EXPECT_EQ(MapList.FirstMap->Prev, nullptr);
  EXPECT_EQ(MapList.FirstMap->Next, nullptr);
}

TEST_F(MapCatalogue, LeavesTheScreenAlone) {
  ScreenMemory.At(40, 12) = ScreenCell{'X', 0x1F};
  Build("");
  EXPECT_EQ(ScreenMemory.At(40, 12), (ScreenCell{'X', 0x1F}));
}

TEST_F(MapCatalogue, ListLivesInTheHeapAfterTheMark) {
  for (int i = 0; i < 50; ++i) Touch(NumberedMap(i));
  AllocateFromHeap(10, 1, FailurePlace{0, 0});  // something taken before the mark
  const Names names = Build("");
  EXPECT_EQ(names.size(), 50u);
  EXPECT_GE(HeapInUse(), StartupHeapMark.position + 50 * sizeof(MapEntry));
  for (const MapEntry* e = MapList.FirstMap; e != nullptr; e = e->Next) {
    EXPECT_TRUE(reinterpret_cast<std::uintptr_t>(e) % alignof(MapEntry) == 0);
  }
  ReleaseHeap(StartupHeapMark);
  EXPECT_EQ(HeapInUse(), StartupHeapMark.position);
}

TEST_F(MapCatalogue, HeapThatCannotHoldTheListIsRuntimeError203) {
  for (int i = 0; i < 5; ++i) Touch(NumberedMap(i));
  struct Case {
    std::size_t limit;
    std::uint16_t offset;  // 0004:0010 the pattern buffer, 0004:0020 an entry
  };
  for (const Case& c : {Case{0, 0x0010}, Case{8, 0x0020}, Case{100, 0x0020}}) {
    ResetHeapArena();
    SetHeapLimit(c.limit);
    try {
      Build("");
      ADD_FAILURE() << "limit " << c.limit << ": the list was built";
    } catch (const RuntimeError& failure) {
      EXPECT_EQ(failure.code, 203);
      EXPECT_EQ(failure.place.segment, 0x0004);
      EXPECT_EQ(failure.place.offset, c.offset) << "limit " << c.limit;
    }
  }
}

TEST_F(MapCatalogue, HundredThousandEntries) {
  dir.MakeDirectory("big");
  for (int i = 0; i < 100000; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "big/M%06d.MAP", i);
    const int fd = open(name, O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    close(fd);
  }
  const Names names = Build("big/");
  ASSERT_EQ(names.size(), 100000u);
  EXPECT_EQ(names.front(), "M000000.MAP");
  EXPECT_EQ(names.back(), "M099999.MAP");
}

}  // namespace
