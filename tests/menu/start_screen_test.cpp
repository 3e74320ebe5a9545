// The main screen as start-up draws it, cell for cell.
#include <gtest/gtest.h>

#include "menu/main_menu.h"
#include "menu/match_settings.h"
#include "platform/screen_memory.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

// Each test gets its own directory and a fresh start-up, then reads the global screen and settings
// that start-up filled. The key script stays empty, so what is checked is the state before a key
// is pressed.
class StartScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    // Has to be there before StartUp, which takes the player's name from it; "Tester" then appears
    // in row 21 and in PlayerName.
    dir.WriteFile("duke3d.cfg", SampleGameConfig("Tester"));
    AttachConsoleDevice(&device);
    StartUp();
  }
  TempGameDir dir;
  ScriptedKeys device;
};

// Rows and columns count from 1 on a screen of 80 by 25. The frame takes columns 18 to 62, which
// makes 45 cells, and ends in row 24.
TEST_F(StartScreen, FrameRowsAsDrawn) {
  const std::vector<std::pair<int, std::string>> rows = {
      {1, "╔═══════════[ FragStart'er 1.12 ]═══════════╗"},
      {2, "║ No. of Players                      [ 2 ] ║"},
      {3, "╟───────────────────────────────────────────╢"},
      {4, "║ Episode [ L.A. Meltdown           ] [ 1 ] ║"},
      {6, "║ Level [ Hollywood Holocaust       ] [ 1 ] ║"},
      {8, "║ Skill [ Piece of Cake             ] [ 1 ] ║"},
      {10, "║ Monsters                            [ On] ║"},
      {12, "║ Respawn                    Monsters [   ] ║"},
      {15, "║                                 All [ X ] ║"},
      {17, "║ DukeMatch Type          Standard DM [ X ] ║"},
      {18, "║                        Co-Operative [   ] ║"},
      {21, "║ DukeMatch Name             [ Tester     ] ║"},
      {23, "║ User Map                 [ Not Selected ] ║"},
      {24, "╚═[ESC Quit]═[F1 Macros]═[F2 Map]═[F10 GO!]═╝"},
  };
  for (const auto& [row, text] : rows) EXPECT_EQ(ScreenText(row, 18, 62), text) << "row " << row;
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ScreenText(row, 1, 17), std::string(17, ' ')) << "row " << row;
    // Blank text alone would not show a coloured background left in the margin, so the colours are
    // compared too.
    EXPECT_EQ(ColoursOf(row, 1, 17), "7/0") << "row " << row;
  }
  EXPECT_EQ(ScreenText(25, 1, 80), std::string(80, ' '));
}

// Colours read as foreground/background in the text mode's numbers: 10/1 is light green on blue.
TEST_F(StartScreen, Colours) {
  EXPECT_EQ(ColoursOf(1, 18, 29), "10/1");   // border
  EXPECT_EQ(ColoursOf(1, 30, 50), "11/1");   // title
  EXPECT_EQ(ColoursOf(2, 57, 59), "10/5");   // the highlighted players value: magenta
  EXPECT_EQ(ColoursOf(4, 57, 59), "10/1");   // the episode value
  EXPECT_EQ(ColoursOf(4, 30, 45), "12/1");   // the episode name
  EXPECT_EQ(ColoursOf(6, 28, 46), "12/1");   // the level name
  EXPECT_EQ(ColoursOf(21, 49, 59), "10/1");  // the name field
  EXPECT_EQ(ColoursOf(23, 47, 58), "11/1");  // "Not Selected"
  EXPECT_EQ(ColoursOf(24, 20, 29), "12/1");  // "[ESC Quit]"
  EXPECT_EQ(ColoursOf(24, 30, 30), "10/1");  // the border between the legends
  EXPECT_FALSE(ScreenMemory.CursorVisible());
}

TEST_F(StartScreen, StartValues) {
  EXPECT_EQ(MatchSettings.CurrentItem, 1);
  // The order follows the screen from index 1: players 2, then episode, level and skill at 1, and
  // monsters 0, shown as On. The ones at 9 and 10 are the marks beside All and Standard DM.
  const std::array<std::uint8_t, 13> expected = {0, 2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};
  EXPECT_EQ(MatchSettings.OptionValue, expected);
  EXPECT_EQ(MatchSettings.PlayerName, "Tester");
  // Index 10 holds the macro numbered 10, so the numbers are not shifted by one.
  EXPECT_EQ(MatchSettings.CombatMacro[10], "Macro 10");
}

}  // namespace
