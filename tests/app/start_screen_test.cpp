// Start-up: the main screen as it draws it, cell for cell, and its stop
// outside a game directory.
#include <gtest/gtest.h>

#include <cerrno>

#include "app/run_fstarter.h"
#include "console/screen_memory.h"
#include "dos/failure.h"
#include "dos/seams.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

class StartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    AttachConsoleDevice(&device);
    StartUp();
  }
  TempGameDir dir;
  ScriptedKeys device;
};

TEST_F(StartScreen, EveryRowAsDrawn) {
  const std::vector<std::string> rows = {
      "╔═══════════[ FragStart'er 1.12 ]═══════════╗",
      "║ No. of Players                      [ 2 ] ║",
      "╟───────────────────────────────────────────╢",
      "║ Episode [ L.A. Meltdown           ] [ 1 ] ║",
      "╟───────────────────────────────────────────╢",
      "║ Level [ Hollywood Holocaust       ] [ 1 ] ║",
      "╟───────────────────────────────────────────╢",
      "║ Skill [ Piece of Cake             ] [ 1 ] ║",
      "╟───────────────────────────────────────────╢",
      "║ Monsters                            [ On] ║",
      "╟───────────────────────────────────────────╢",
      "║ Respawn                    Monsters [   ] ║",
      "║                               Items [   ] ║",
      "║                     Inventory Items [   ] ║",
      "║                                 All [ X ] ║",
      "╟───────────────────────────────────────────╢",
      "║ DukeMatch Type          Standard DM [ X ] ║",
      "║                        Co-Operative [   ] ║",
      "║                       Old DukeMatch [   ] ║",
      "╟───────────────────────────────────────────╢",
      "║ DukeMatch Name             [ Tester     ] ║",
      "╟───────────────────────────────────────────╢",
      "║ User Map                 [ Not Selected ] ║",
      "╚═[ESC Quit]═[F1 Macros]═[F2 Map]═[F10 GO!]═╝",
  };
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(ScreenText(row, 18, 62), rows[static_cast<std::size_t>(row - 1)]) << "row " << row;
    EXPECT_EQ(ScreenText(row, 1, 17), std::string(17, ' ')) << "row " << row;
    EXPECT_EQ(ScreenText(row, 63, 80), std::string(18, ' ')) << "row " << row;
  }
  EXPECT_EQ(ScreenText(25, 1, 80), std::string(80, ' '));
}

// The attribute of every cell: light green on blue for the frame, black
// outside it, and the colours of the texts written over the frame.
TEST_F(StartScreen, EveryCellsColours) {
  struct Region {
    int row, first, last;
    std::uint8_t attribute;
  };
  const std::vector<Region> regions = {
      {1, 30, 50, 0x1B},                                          // title, light cyan
      {2, 57, 59, 0x5A},                                          // highlighted players value
      {4, 30, 45, 0x1C},  {6, 28, 46, 0x1C},  {8, 28, 46, 0x1C},  // names, light red
      {24, 20, 29, 0x1C}, {24, 31, 41, 0x1C}, {24, 43, 50, 0x1C},
      {24, 52, 60, 0x1C}, {23, 47, 58, 0x1B},  // "Not Selected"
  };
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 80; ++column) {
      std::uint8_t expected = (row <= 24 && column >= 18 && column <= 62) ? 0x1A : 0x07;
      for (const Region& r : regions) {
        if (r.row == row && column >= r.first && column <= r.last) expected = r.attribute;
      }
      EXPECT_EQ(ScreenMemory.At(column, row).attribute, expected) << column << "," << row;
    }
  }
  EXPECT_FALSE(ScreenMemory.CursorVisible());
}

TEST_F(StartScreen, StartValues) {
  EXPECT_EQ(MatchSettings.CurrentItem, 1);
  const std::array<std::uint8_t, 13> expected = {0, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};
  EXPECT_EQ(MatchSettings.OptionValue, expected);
  EXPECT_EQ(MatchSettings.PlayerName, "Tester");
  EXPECT_EQ(MatchSettings.CombatMacro[10], "Macro 10");
}

// A game directory copied from DOS, its maps in a folder: start-up finds
// DUKE3D.CFG, FSTARTER.INF and the MAPS folder without listing the game
// directory, which may hold many thousands of entries. Only the map folder
// is listed, by the catalogue.
TEST(StartUp, ListsOnlyTheMapFolder) {
  TempGameDir dir;
  dir.WriteFile("DUKE3D.CFG", SampleGameConfig("Tester"));
  dir.WriteFile("FSTARTER.INF", "MapPath = \"maps\"\r\n");
  dir.MakeDirectory("MAPS");
  dir.WriteFile("MAPS/E1.MAP", "");
  InjectFault(FileOp::ListDirectory, EIO);  // a look-up that lists would fail
  StartUp();
  EXPECT_EQ(ArmedFaultCount(), 1u) << "a look-up listed a directory";
  ASSERT_NE(MapList.FirstMap, nullptr);
  EXPECT_EQ(MapList.FirstMap->Name, "E1.MAP");
}

TEST(StartUp, ClearsWhatStoodOnTheScreen) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
  ScreenMemory.At(5, 12) = ScreenCell{'X', 0x1F};  // left of the main screen's box
  StartUp();
  EXPECT_EQ(ScreenMemory.At(5, 12), (ScreenCell{' ', 0x07}));
}

TEST(StartUp, MissingGameConfigOrDirectoryGivesTheMessageAndStatusZero) {
  for (bool asDirectory : {false, true}) {
    TempGameDir dir;
    if (asDirectory) dir.MakeDirectory("duke3d.cfg");
    try {
      StartUp();
      FAIL() << "the program went on";
    } catch (const ProgramEnd& end) {
      EXPECT_EQ(end.status, 0);
    }
    EXPECT_EQ(ScreenText(1, 1, 59), "FragStart'er MUST be run from the Duke Nuke'em 3D directory");
    EXPECT_EQ(ScreenText(1, 60, 80), std::string(21, ' '));
  }
}

}  // namespace
