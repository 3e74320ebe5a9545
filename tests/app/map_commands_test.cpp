// --list-maps and --show-map without the menu: the catalogue's maps with
// their verdicts, as a table for people or tabs for scripts, and names from
// the disk never sent to the terminal as raw bytes.
#include "app/map_commands.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "console/text_output.h"
#include "dos/seams.h"
#include "support/command_line_run.h"
#include "support/map_builder.h"
#include "support/temp_game_dir.h"
#include "terminal/standard_output_text.h"

namespace {

class MapCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
    dir.MakeDirectory("maps");
    dir.WriteFile("maps/ROOM.MAP", SquareRoom().Bytes());
    dir.WriteFile("maps/CUT.MAP", SquareRoom().Bytes().substr(0, 40));
    dir.WriteFile(
        "maps/\x9b"
        "50.MAP",
        SquareRoom().Bytes());  // 0x9B: CSI on 8-bit terminals
    // The terminal's record, as main.cpp sets it.
    TextOutput = StandardOutputText();
  }
  void TearDown() override {
    unsetenv("LC_ALL");
    unsetenv("FSTARTER_OUTLINE");
  }
  TempGameDir dir;
};

TEST_F(MapCommands, ListingForScriptsAndForPeople) {
  setenv("LC_ALL", "C", 1);
  const std::string tabs = MapListing(false);
  EXPECT_EQ(tabs.find("NAME"), std::string::npos);  // no header for a script
  EXPECT_NE(tabs.find("CUT.MAP\twill not start: truncated"), std::string::npos) << tabs;
  EXPECT_NE(tabs.find("ROOM.MAP\tplays\t"), std::string::npos) << tabs;
  const std::string table = MapListing(true);
  EXPECT_EQ(table.rfind("NAME", 0), 0u) << table;
  EXPECT_FALSE(dir.Exists("FSTARTER.$$$"));
}

// Past the 2 GiB where a 32-bit off_t ends (a sparse file: no disk is used),
// a map is listed and judged by its first bytes as any other, not called gone.
// The library makes the file, whatever off_t this build has.
TEST_F(MapCommands, AMapOfThreeGibibytesIsListedAndJudgedByItsBytes) {
  setenv("LC_ALL", "C", 1);
  dir.WriteFile("maps/HUGE.MAP", "");
  std::filesystem::resize_file("maps/HUGE.MAP", std::uintmax_t{3} << 30);
  const std::string tabs = MapListing(false);
  EXPECT_NE(tabs.find("HUGE.MAP\twill not start: not a Build map (version 0)"), std::string::npos)
      << tabs;
}

TEST_F(MapCommands, NamesFromTheDiskShowAsTheirGlyphs) {
  for (const auto& [locale, shown] :
       {std::pair<const char*, std::string>{"C", "c50.MAP"}, {"C.UTF-8", "\u00a250.MAP"}}) {
    setenv("LC_ALL", locale, 1);
    TextOutput = StandardOutputText();
    const std::string listing = MapListing(false);
    EXPECT_EQ(listing.find('\x9b'), std::string::npos) << locale;
    EXPECT_NE(listing.find(shown + "\t"), std::string::npos) << locale << ": " << listing;
    const auto report = MapReport(std::string("\x9b") + "50", 40, std::string(locale) != "C");
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find(shown + ": plays\n"), std::string::npos) << *report;
  }
  EXPECT_FALSE(MapReport("NOSUCH", 40, false).has_value());
}

// The starts and the verdict in the words the panel and the warning before
// F10 use: one player in the singular, a match's 8 players at most, starts
// on one spot as one place, and starts the game refuses as too many for
// their kind of match.
TEST_F(MapCommands, TheReportSaysWhatTheStartsAllow) {
  struct StartsCase {
    int deathmatch;
    int cooperative;
    std::string verdict;
    std::string lines;
  };
  const StartsCase cases[] = {
      {0, 3, "plays, 12 extra bytes",
       "0 DM starts: enough for 1 player\n3 co-op starts: enough for 4 players\n"},
      // Judged for both kinds of match, which differ; player 1 starts within
      // 256 units of four places of the grid.
      {16, 11,
       "deathmatch: will not start: too many player sprites (16 deathmatch starts and player "
       "1's; the game takes 16); co-op: plays, 12 extra bytes",
       "16 DM starts, 13 places for 17: too many for a deathmatch\n"
       "11 co-op starts, 8 places for 12: enough for 8 players (12 starts)\n"},
  };
  for (const StartsCase& c : cases) {
    MapBuilder map = SquareRoom();
    map.Starts(c.deathmatch, c.cooperative);
    dir.WriteFile("maps/STARTS.MAP", map.Bytes() + std::string(12, '\0'));
    const auto report = MapReport("STARTS", 40, false);
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find("\nSTARTS.MAP: " + c.verdict + "\n"), std::string::npos) << *report;
    EXPECT_NE(report->find("\n" + c.lines), std::string::npos) << *report;
  }
  EXPECT_NE(MapListing(false).find("STARTS.MAP\twill not start: too many player sprites"),
            std::string::npos);
}

// Under UTF-8 the outline is braille, unless the font has none: then ASCII,
// and the name still its glyphs.
TEST_F(MapCommands, TheOutlineInAsciiWhereTheFontHasNoBraille) {
  setenv("LC_ALL", "C.UTF-8", 1);
  for (const auto& [setting, braille] : {std::pair<const char*, bool>{nullptr, true},
                                         {"braille", true},
                                         {"ascii", false},
                                         {"ASCII", false}}) {
    const std::string what = setting ? setting : "unset";
    if (setting != nullptr) {
      setenv("FSTARTER_OUTLINE", setting, 1);
    } else {
      unsetenv("FSTARTER_OUTLINE");
    }
    TextOutput = StandardOutputText();  // as main.cpp reads the environment
    const auto report = MapReport(std::string("\x9b") + "50", 40, true);
    ASSERT_TRUE(report.has_value()) << what;
    // Braille is U+2800-U+28FF: E2 A0-A3 in UTF-8.
    const bool hasBraille = report->find("\xe2\xa0") != std::string::npos ||
                            report->find("\xe2\xa1") != std::string::npos ||
                            report->find("\xe2\xa2") != std::string::npos ||
                            report->find("\xe2\xa3") != std::string::npos;
    EXPECT_EQ(hasBraille, braille) << what << ":\n" << *report;
    EXPECT_EQ(report->find(':') < report->find("\u00a250.MAP"), !braille) << what;
    EXPECT_NE(report->find("\u00a250.MAP: plays"), std::string::npos) << what;
  }
}

// Names that differ only in case, side by side on a disk where case counts:
// each can be shown, by its exact name, as the configuration files are found.
TEST_F(MapCommands, TheExactNameWinsAmongNamesThatDifferInCase) {
  for (const char* twin : {"maps/LOBBY.MAP", "maps/Lobby.Map", "maps/lobby.map"}) {
    dir.WriteFile(twin, SquareRoom().Bytes());
  }
  dir.WriteFile("maps/Arena.Map", SquareRoom().Bytes());
  const std::pair<const char*, const char*> cases[] = {
      {"LOBBY.MAP", "LOBBY.MAP"}, {"Lobby.Map", "Lobby.Map"}, {"lobby.map", "lobby.map"},
      {"LOBBY", "LOBBY.MAP"},     {"lobby", "lobby.map"},     {"lObBy.MaP", "LOBBY.MAP"},
      {"ARENA", "Arena.Map"},     {"arena.map", "Arena.Map"},
  };
  for (const auto& [asked, shown] : cases) {
    const auto report = MapReport(asked, 40, false);
    ASSERT_TRUE(report.has_value()) << asked;
    EXPECT_NE(report->find(std::string("\n") + shown + ": plays"), std::string::npos)
        << asked << ":\n"
        << *report;
  }
}

// A listing with no map in it says why on standard error, naming MapPath as
// the user wrote it: none there is status 0, a folder that cannot be read 1.
TEST(MapCommandsWithoutMaps, SayWhyAndTellAnUnreadableFolderApart) {
  struct Case {
    const char* settings;  // FSTARTER.INF, or "" for none
    int faults;            // directory searches refused (EACCES)
    int status;
    std::string line;
  };
  const std::vector<Case> cases = {
      {"MapPath = \"maps\"\r\n", 0, 0, "fstarter: no maps in maps/\n"},
      {"MapPath = \"MAPS\\\"\r\n", 0, 0, "fstarter: no maps in MAPS\\\n"},
      {"MapPath = \"maps/dm\"\r\n", 0, 0, "fstarter: no maps in maps/ whose names begin with dm\n"},
      {"", 0, 0, "fstarter: no maps in the game directory\n"},
      {"MapPath = \"gone\"\r\n", 0, 1, "fstarter: gone/: no such file or directory\n"},
      {"MapPath = \"maps\"\r\n", 2, 1, "fstarter: maps/: permission denied\n"},
  };
  for (const Case& c : cases) {
    TempGameDir dir;
    dir.MakeDirectory("maps");
    dir.WriteFile("maps/NOTES.TXT", "");
    if (*c.settings != '\0') dir.WriteFile("FSTARTER.INF", c.settings);
    for (int fault = 0; fault < c.faults; ++fault) InjectFault(FileOp::FindFirst, EACCES);
    EXPECT_EQ(ListMaps(), c.status) << c.settings;
    EXPECT_EQ(dir.streams.error, c.line) << c.settings;
    EXPECT_EQ(dir.streams.output, "") << c.settings;
    EXPECT_EQ(ArmedFaultCount(), 0u);
  }
  // On a terminal the header stands over the empty table all the same.
  TempGameDir dir;
  EXPECT_TRUE(MapListing(true).starts_with("NAME  VERDICT (DEATHMATCH)  SECTORS"))
      << MapListing(true);
  EXPECT_TRUE(MapListing(true, StartKind::Cooperative).starts_with("NAME  VERDICT (CO-OP)  "));
}

// A map whose name leads round a loop of links is there but cannot be read.
TEST_F(MapCommands, ALoopOfLinksIsUnreadableNotGone) {
  ASSERT_EQ(symlink("LOOP.MAP", "maps/LOOP.MAP"), 0);
  ASSERT_EQ(symlink("NOWHERE", "maps/DANGLE.MAP"), 0);
  const std::string tabs = MapListing(false);
  EXPECT_NE(tabs.find("LOOP.MAP\twill not start: unreadable: too many levels of symbolic links\t"),
            std::string::npos)
      << tabs;
  EXPECT_NE(tabs.find("DANGLE.MAP\twill not start: gone\t"), std::string::npos) << tabs;
}

// Counts the file does not hold print as "-"; a board cut in its sprites
// counts the starts of the sprites it still holds, which the game loads:
// the last one cut after its sector and status too, its lotag as the
// engine's zeroed table holds it (0: a deathmatch start).
TEST_F(MapCommands, CountsTheFileDoesNotHoldAreDashes) {
  MapBuilder map = SquareRoom();
  map.Starts(2, 1);
  const std::string bytes = map.Bytes();
  dir.WriteFile("maps/WALLS.MAP", bytes.substr(0, 26 + 40 + 2 + 40));
  dir.WriteFile("maps/SPRITES.MAP", bytes.substr(0, bytes.size() - 50));
  const std::string tabs = MapListing(false);
  EXPECT_NE(tabs.find("WALLS.MAP\twill not start: truncated: ends in the walls\t1\t4\t-\t-\t-\n"),
            std::string::npos)
      << tabs;
  EXPECT_NE(tabs.find("SPRITES.MAP\tplays with faults: truncated: 1 of 3 sprites missing"
                      "\t1\t4\t3\t2\t0\n"),
            std::string::npos)
      << tabs;
}

// Maps the catalogue leaves out for their names are named after the listing,
// and --show-map says why it will not show one.
TEST_F(MapCommands, MapsWithLongNamesAreNamedNotHidden) {
  setenv("LC_ALL", "C.UTF-8", 1);
  dir.WriteFile("maps/my_big_level.map", SquareRoom().Bytes());
  dir.WriteFile("maps/Another_Long.MAP", SquareRoom().Bytes());
  dir.WriteFile("maps/long_notes.txt", "");
  EXPECT_EQ(ListMaps(), 0);
  EXPECT_EQ(dir.streams.error,
            "fstarter: 2 maps not shown: names DOS does not take (rename them): Another_Long.MAP "
            "(too long), my_big_level.map (too long)\n");
  EXPECT_NE(dir.streams.output.find("ROOM.MAP"), std::string::npos);
  // The long names come from the DOS layer's listing: a folder it cannot
  // list has none to name, and the catalogue is listed all the same.
  dir.streams = {};
  InjectFault(FileOp::ListDirectory, EACCES);
  EXPECT_EQ(ListMaps(), 0);
  EXPECT_EQ(ArmedFaultCount(), 0u);
  EXPECT_EQ(dir.streams.error, "");
  EXPECT_NE(dir.streams.output.find("ROOM.MAP"), std::string::npos);

  for (const char* asked : {"my_big_level.map", "my_big_level"}) {
    dir.streams = {};
    EXPECT_EQ(ShowMap(asked, 40), 2) << asked;
    EXPECT_EQ(dir.streams.error, std::string("fstarter: ") + asked +
                                     " is not an 8.3 name (too long), which the DOS launcher "
                                     "needs: rename it\n");
  }
  dir.streams = {};
  EXPECT_EQ(ShowMap("NOSUCH", 40), 2);
  EXPECT_EQ(dir.streams.error, "fstarter: no map 'NOSUCH' in the map directory\n");

  // Many are counted, the first ten named.
  for (int i = 0; i < 12; ++i) {
    dir.WriteFile("maps/long_name_" + std::to_string(i + 10) + ".map", SquareRoom().Bytes());
  }
  dir.streams = {};
  EXPECT_EQ(ListMaps(), 0);
  EXPECT_TRUE(dir.streams.error.starts_with("fstarter: 14 maps not shown: ")) << dir.streams.error;
  EXPECT_TRUE(dir.streams.error.ends_with("long_name_18.map (too long) \u2026\n"))
      << dir.streams.error;
}

// A stray far point is left out of the drawing, and the report says so.
TEST_F(MapCommands, TheReportSaysAFarOffPointIsLeftOut) {
  MapBuilder map = SquareRoom();
  map.walls.push_back({24000000, 24000000, 4});
  map.sectors.push_back({4, 1});
  dir.WriteFile("maps/STRAY.MAP", map.Bytes());
  const auto report = MapReport("STRAY", 40, false);
  ASSERT_TRUE(report.has_value());
  EXPECT_NE(report->find("\n(a far-off point is left out)\n"), std::string::npos) << *report;
  EXPECT_EQ(MapReport("ROOM", 40, false)->find("far-off"), std::string::npos);
}

// --type judges the maps for its match type: the listing's column, named
// in its header, and --show-map's one verdict; without it --show-map
// judges for both.
TEST_F(MapCommands, TheTypeGivenDecidesTheVerdict) {
  setenv("LC_ALL", "C", 1);
  MapBuilder map = SquareRoom();
  map.Starts(16, 2);
  dir.WriteFile("maps/MANY.MAP", map.Bytes());
  const std::string tooMany =
      "will not start: too many player sprites (16 deathmatch starts and player 1's; the game "
      "takes 16)";
  EXPECT_NE(MapListing(false).find("MANY.MAP\t" + tooMany + "\t"), std::string::npos);
  const std::string coop = MapListing(true, StartKind::Cooperative);
  EXPECT_EQ(coop.rfind("NAME      VERDICT (CO-OP)", 0), 0u) << coop;
  EXPECT_NE(coop.find("MANY.MAP  plays  "), std::string::npos) << coop;
  EXPECT_NE(MapReport("MANY", 40, false, StartKind::Cooperative)->find("\nMANY.MAP: plays\n"),
            std::string::npos);
  EXPECT_NE(
      MapReport("MANY", 40, false)->find("\nMANY.MAP: deathmatch: " + tooMany + "; co-op: plays\n"),
      std::string::npos);

  // From the command line, for both commands.
  EXPECT_EQ(RunCommandLine({"--list-maps", "--type=coop"}), 0);
  EXPECT_NE(dir.streams.output.find("MANY.MAP\tplays\t"), std::string::npos) << dir.streams.output;
  dir.streams = {};
  EXPECT_EQ(RunCommandLine({"--show-map=MANY", "--type=olddm", "--width=20"}), 0);
  EXPECT_NE(dir.streams.output.find("\nMANY.MAP: " + tooMany + "\n"), std::string::npos)
      << dir.streams.output;
  EXPECT_EQ(dir.streams.error, "");
}

// A map whose walls all stand on one spot is one mark, and says so.
TEST_F(MapCommands, AMapOnOneSpotIsOneMark) {
  MapBuilder map;
  map.walls = {{700, 700, 1}, {700, 700, 2}, {700, 700, 0}};
  map.sectors = {{0, 3}};
  map.startX = map.startY = 700;
  dir.WriteFile("maps/SPOT.MAP", map.Bytes());
  const auto report = MapReport("SPOT", 9, false);
  ASSERT_TRUE(report.has_value());
  EXPECT_NE(report->find("(every wall stands on one spot: drawn as one mark)\n"), std::string::npos)
      << *report;
  std::size_t marks = 0;
  for (const char c : report->substr(0, report->find("SPOT.MAP"))) marks += c != ' ' && c != '\n';
  EXPECT_EQ(marks, 1u) << *report;
}

}  // namespace

// On a terminal narrower than the table the verdicts are cut to fit it, the
// cut marked as the terminal can show it; the tab-separated listing for a
// script keeps every verdict whole whatever the width.
TEST_F(MapCommands, TheTableFitsTheTerminalAndTheTabsStayWhole) {
  for (const bool utf8 : {true, false}) {
    TextOutput.utf8 = utf8;
    TextOutput.columns = 1000;
    const std::string whole = MapListing(false);
    TextOutput.columns = 60;
    const std::string table = MapListing(true);
    const std::string mark = utf8 ? "\u2026" : "...";
    std::size_t start = 0;
    for (std::size_t end; (end = table.find('\n', start)) != std::string::npos; start = end + 1) {
      const std::string line = table.substr(start, end - start);
      std::size_t columns = 0;
      for (const char c : line) columns += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
      EXPECT_LE(columns, 60u) << line;
      if (line.starts_with("CUT.MAP")) {
        EXPECT_TRUE(line.find("will not") != std::string::npos) << line;
        EXPECT_NE(line.find(mark + " "), std::string::npos) << line;
      }
    }
    TextOutput.columns = 1000;
    EXPECT_EQ(MapListing(true).find(mark), std::string::npos) << MapListing(true);
    EXPECT_EQ(MapListing(false), whole);
  }
}
