// The main menu's keys, run through the real loop on the screen memory.
#include "screens/main_menu.h"
#include "app/run_fstarter.h"
#include "match/version.h"
#include "screens/main_screen.h"

#include <gtest/gtest.h>

#include "console/screen_memory.h"
#include "dos/failure.h"
#include "match/match_settings.h"
#include "support/case_name.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

using keys::kDown;
using keys::kEnter;
using keys::kLeft;
using keys::kRight;
using keys::kSpace;
using keys::kUp;

// Drives the main menu through its real loop with scripted keys, in a game directory made for the
// test, and checks MatchSettings, the screen memory and what the device recorded. Press stops when
// the script runs out, so settings and screen stay as the last key left them. Run adds an ESC and
// goes through the whole program to its exit status. Files a test needs must be written before
// either is called, since both begin with start-up.
class MainMenu : public ::testing::Test {
 protected:
  void SetUp() override { dir.WriteFile("DUKE3D.CFG", SampleGameConfig("Tester")); }

  // Runs the program on `script` followed by ESC; returns the exit status.
  int Run(std::vector<KeyPress> script) {
    for (const KeyPress& key : script) device.Add(key);
    // Without the ESC the script would run out and the program would not end with status 0.
    device.Add(keys::kEscape);
    AttachConsoleDevice(&device);
    return RunFstarter();
  }

  // Runs start-up and the loop on `script` without ending the program.
  void Press(std::vector<KeyPress> script) {
    for (const KeyPress& key : script) device.Add(key);
    AttachConsoleDevice(&device);
    StartUp();
    // Running out of keys is the expected way out of the loop. A ProgramEnd with another status,
    // such as the 255 of Ctrl-Break, fails the test.
    try {
      MainMenuLoop();
    } catch (const ProgramEnd& end) {
      ASSERT_EQ(end.status, kScriptExhaustedStatus);
    }
  }

  std::vector<int> Values() {
    // Element 0 is skipped because items count from 1: item n lands at index n - 1, the same shift
    // that With makes.
    return {MatchSettings.OptionValue.begin() + 1, MatchSettings.OptionValue.end()};
  }

  TempGameDir dir;
  ScriptedKeys device;
};

std::vector<KeyPress> Repeat(KeyPress key, int times) {
  return std::vector<KeyPress>(times, key);
}

// The first script is taken by value, so the caller's copy is not changed and calls can be nested
// to build longer scripts.
std::vector<KeyPress> Then(std::vector<KeyPress> a, const std::vector<KeyPress>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct ItemRuleCase {
  const char* what;
  std::vector<KeyPress> keys;
  int currentItem;
  std::vector<int> values;  // OptionValue[1..12]
};

void PrintTo(const ItemRuleCase& c, std::ostream* out) {
  *out << c.what;
}

// gtest builds a new fixture for each case, so no case sees the directory or the scripted keys of
// another.
class ItemRules : public MainMenu, public ::testing::WithParamInterface<ItemRuleCase> {};

TEST_P(ItemRules, KeysChangeTheSettingsWithinTheirBounds) {
  Press(GetParam().keys);
  EXPECT_EQ(MatchSettings.CurrentItem, GetParam().currentItem);
  EXPECT_EQ(Values(), GetParam().values);
}

// Item 5 holds 0 for monsters on and 1 for off. Items 6 to 9 and items 10 to 12 are two groups of
// choices with a single 1 in each, at the start on 9 and 10.
const std::vector<int> kStart = {2, 1, 1, 1, 0, 0, 0, 0, 1, 1, 0, 0};

// Takes pairs of item number and value and leaves the other items at kStart. With({{7, 1}, {9,
// 0}}) moves the respawn mark from item 9 to item 7.
std::vector<int> With(std::vector<std::pair<int, int>> changes) {
  std::vector<int> values = kStart;
  for (auto [item, value] : changes) values[static_cast<std::size_t>(item - 1)] = value;
  return values;
}

// In "episode 3 and back", three Rights take the episode from 1 to 3, where it stops, and two more
// take the level to 3; Left then gives episode 2 and level 1. The reset comes with the key, not
// with a change of value, as Left on episode 1 and Space show. Typed P, M, K and H have the codes
// 80, 77, 75 and 72 that Down, Right, Left and Up have as scan codes, so the menu must look at the
// kind of key as well as its code.
INSTANTIATE_TEST_SUITE_P(
    Table, ItemRules,
    ::testing::Values(
        ItemRuleCase{"players up to 4", Repeat(kRight, 2), 1, With({{1, 4}})},
        ItemRuleCase{"players stop at 8", Repeat(kRight, 9), 1, With({{1, 8}})},
        ItemRuleCase{"players stop at 2", Repeat(kLeft, 3), 1, kStart},
        ItemRuleCase{"space on players changes nothing", {kSpace, kEnter}, 1, kStart},
        ItemRuleCase{"up on the first item", {kUp}, 1, kStart},
        ItemRuleCase{"down stops on the name item", Repeat(kDown, 14), 13, kStart},
        ItemRuleCase{"episode 3 and back resets the level",
                     {kDown, kRight, kRight, kRight, kDown, kRight, kRight, kUp, kLeft},
                     2,
                     With({{2, 2}})},
        ItemRuleCase{"left on episode 1 still resets the level",
                     {kDown, kDown, kRight, kRight, kUp, kLeft},
                     2,
                     kStart},
        ItemRuleCase{"space on episode resets the level",
                     {kDown, kRight, kDown, kRight, kRight, kUp, kSpace},
                     2,
                     With({{2, 2}})},
        ItemRuleCase{"level stops at 8 in episode 1", Then({kDown, kDown}, Repeat(kRight, 10)), 3,
                     With({{3, 8}})},
        ItemRuleCase{"level stops at 11 in episode 2",
                     Then({kDown, kRight, kDown}, Repeat(kRight, 12)), 3, With({{2, 2}, {3, 11}})},
        ItemRuleCase{"skill stops at 4", Then({kDown, kDown, kDown}, Repeat(kRight, 5)), 4,
                     With({{4, 4}})},
        ItemRuleCase{
            "monsters off and on", {kDown, kDown, kDown, kDown, kRight}, 5, With({{5, 1}})},
        ItemRuleCase{"monsters right twice stays off",
                     {kDown, kDown, kDown, kDown, kRight, kRight, kEnter},
                     5,
                     With({{5, 1}})},
        ItemRuleCase{"respawn items selected", Then(Repeat(kDown, 6), {kSpace}), 7,
                     With({{7, 1}, {9, 0}})},
        ItemRuleCase{"left and right do nothing on a group",
                     Then(Repeat(kDown, 5), {kLeft, kRight}), 6, kStart},
        ItemRuleCase{"space on the marked choice keeps it", Then(Repeat(kDown, 8), {kSpace}), 9,
                     kStart},
        ItemRuleCase{"old dukematch selected", Then(Repeat(kDown, 11), {kEnter}), 12,
                     With({{10, 0}, {12, 1}})},
        ItemRuleCase{"alt+d acts as space", Then(Repeat(kDown, 10), {keys::kAltD}), 11,
                     With({{10, 0}, {11, 1}})},
        ItemRuleCase{"typed letters do nothing",
                     {keys::Char('P'), keys::Char('M'), keys::Char('K'), keys::Char('H'),
                      keys::Char('d'), keys::Char(';'), keys::Char('<')},
                     1,
                     kStart}),
    CaseName());

TEST_F(MainMenu, TypedCharactersCauseNoRedrawButCommandKeysDo) {
  Press({keys::Char('P'), keys::Char('x'), kRight, KeyPress::Character(200)});
  const auto& writes = device.WritesAtEachRead();
  // Four keys and the read that ran out. writes[i] is the count after i keys, so two equal
  // neighbours mean that the key between them drew nothing.
  ASSERT_EQ(writes.size(), 5u);
  EXPECT_EQ(writes[1], writes[0]);  // after P
  EXPECT_EQ(writes[2], writes[1]);  // after x
  EXPECT_GT(writes[3], writes[2]);  // Right redrew the values
  EXPECT_EQ(writes[4], writes[3]);  // a character above 127
}

TEST_F(MainMenu, HighlightMovesWithTheCurrentItem) {
  Press({kDown, kDown});
  // Two Downs lead from item 1 on row 2 to item 3 on row 6. The row left behind must get its blue
  // back, or two items would look current.
  EXPECT_EQ(ColoursOf(2, 57, 59), "10/1");
  EXPECT_EQ(ColoursOf(6, 57, 59), "10/5");
  EXPECT_EQ(ScreenText(6, 18, 62), "║ Level [ Hollywood Holocaust       ] [ 1 ] ║");
}

TEST_F(MainMenu, ValuesAsShownAfterChanges) {
  // Episode 2, level 10, skill 2, monsters off, respawn Monsters, Co-Operative.
  Press(Then(
      Then({kDown, kRight, kDown}, Repeat(kRight, 9)),
      {kDown, kRight, kDown, kRight, kDown, kSpace, kDown, kDown, kDown, kDown, kDown, kSpace}));
  EXPECT_EQ(ScreenText(4, 18, 62), "║ Episode [ Lunar Apocalypse        ] [ 2 ] ║");
  // Nine Rights from level 1 give 10. The second digit takes the place of the blank after a single
  // digit, so the bracket stays in its column.
  EXPECT_EQ(ScreenText(6, 18, 62), "║ Level [ Spin Cycle                ] [ 10] ║");
  // "Let's Rock" is 18 characters: column 46 keeps the last blank of the old name.
  EXPECT_EQ(ScreenText(8, 18, 62), "║ Skill [ Let's Rock                ] [ 2 ] ║");
  EXPECT_EQ(ScreenText(10, 18, 62), "║ Monsters                            [Off] ║");
  EXPECT_EQ(ScreenText(12, 56, 60), "[ X ]");
  // Items 9 and 10 were marked at the start. Choosing items 6 and 11 must erase those marks as
  // well as draw the new ones.
  EXPECT_EQ(ScreenText(15, 56, 60), "[   ]");
  EXPECT_EQ(ScreenText(17, 56, 60), "[   ]");
  EXPECT_EQ(ScreenText(18, 56, 60), "[ X ]");
  EXPECT_EQ(ColoursOf(15, 57, 59), "10/1");  // the erased mark's cell is blue
}

TEST_F(MainMenu, EpisodeThreeLevelNames) {
  // Two Rights reach episode 3, and ten more on the level item go from 1 to 11.
  Press(Then({kDown, kRight, kRight, kDown}, Repeat(kRight, 10)));
  EXPECT_EQ(ScreenText(4, 18, 62), "║ Episode [ Shrapnel City           ] [ 3 ] ║");
  EXPECT_EQ(ScreenText(6, 18, 62), "║ Level [ Freeway                   ] [ 11] ║");
}

TEST_F(MainMenu, NameFieldIsBlankedBlackForTheEditorAndBlueAfterIt) {
  device.KeepScreens();
  // Twelve Downs reach the name item and Enter opens the editor. The last Down moves nothing, as
  // item 13 is the end of the list.
  Press(Then(Repeat(kDown, 12), {kEnter, keys::Char('x'), kEnter, kDown}));
  const auto& screens = device.ScreensAtEachRead();
  ASSERT_EQ(screens.size(), 17u);
  // The screen after 13 keys: the editor waits for its first character and has not drawn the field
  // yet, so these cells are what the menu left for it.
  const ScreenMemoryRecord& atFirstEditorKey = screens[13];
  for (int column = 49; column <= 58; ++column) {
    EXPECT_EQ(atFirstEditorKey.At(column, 21), (ScreenCell{' ', 0x00})) << column;
  }
  // The column right after the field is still blue, so the blanking stops at the ten columns of
  // the name.
  EXPECT_EQ(atFirstEditorKey.At(59, 21).BackColor(), 1);
  EXPECT_EQ(ColoursOf(21, 49, 58), "10/5");  // the redraw after Enter highlights it again
  EXPECT_EQ(MatchSettings.PlayerName, "x");
}

TEST_F(MainMenu, ControlBytesInTheNameShowAsGlyphs) {
  // Replaces the file from SetUp, which works because Press has not run start-up yet.
  dir.WriteFile("DUKE3D.CFG", "PlayerName = \"\x08\x08\x08\x07\x01Z\"\r\n");
  Press({kDown});
  // The six bytes take six cells and four blanks fill the field. A backspace that acted as one
  // would shift the text and break the frame.
  EXPECT_EQ(ScreenText(21, 18, 62), "║ DukeMatch Name             [ ◘◘◘•☺Z     ] ║");
  // Byte 7 is drawn as a glyph and must not sound the bell.
  EXPECT_EQ(ScreenMemory.beepCount, 0u);
}

TEST_F(MainMenu, NameItemRunsTheLineEditor) {
  std::vector<KeyPress> script = Repeat(kDown, 12);
  script.push_back(kRight);  // Left and Right start the editor, like Space and Enter
  for (char c : std::string("Du\"ke")) script.push_back(keys::Char(c));
  script.push_back(kUp);  // inside the editor Up types nothing and moves nothing
  // "Duke" has taken four of the ten places, so " Nukem" fills the field and " 3D" is dropped.
  for (char c : std::string(" Nukem 3D")) script.push_back(keys::Char(c));
  script.push_back(kEnter);
  Press(script);
  EXPECT_EQ(MatchSettings.PlayerName, "Duke Nukem");  // the quote refused, 10 characters kept
  EXPECT_EQ(MatchSettings.CurrentItem, 13);
  EXPECT_EQ(ScreenText(21, 47, 60), "[ Duke Nukem ]");
  EXPECT_EQ(ColoursOf(21, 49, 58), "10/5");
  EXPECT_EQ(ColoursOf(21, 59, 59), "10/1");
}

// The characters of columns first..last of a row of a kept screen, as bytes.
std::string CharactersOf(const ScreenMemoryRecord& screen, int row, int first, int last) {
  std::string text;
  for (int column = first; column <= last; ++column) {
    // At takes the column before the row. The byte is kept as stored, so a frame corner is the
    // single byte \xC9 here, not the character that ScreenText returns.
    text.push_back(static_cast<char>(screen.At(column, row).character));
  }
  return text;
}

std::string Blanks(int first, int last) {
  // Both ends count: Blanks(48, 80) is 33 blanks.
  return std::string(static_cast<std::size_t>(last - first + 1), ' ');
}

// F1 and F2 clear the screen first: nothing of the main screen's frame, title
// or legend stands around the macro frame (rows 2..22) or the picker's frame
// (columns 32..47).
TEST_F(MainMenu, MacroEditorAndPickerShowOnACleanScreen) {
  dir.WriteFile("a.map", "");
  device.KeepScreens();
  Press({keys::F(1), keys::kEscape, keys::F(2), keys::kEscape});
  const auto& screens = device.ScreensAtEachRead();
  // Screen 0 is the main menu, 1 the macro editor after F1, 2 the main menu after ESC and 3 the
  // picker after F2.
  ASSERT_GE(screens.size(), 4u);

  const ScreenMemoryRecord& macroEditor = screens[1];
  // Checked first, so that the blank rows below are known to belong to the macro editor and not to
  // some other screen.
  ASSERT_EQ(CharactersOf(macroEditor, 2, 18, 18), "\xC9");  // the macro frame's corner
  for (int row : {1, 23, 24, 25}) {
    EXPECT_EQ(CharactersOf(macroEditor, row, 1, 80), Blanks(1, 80)) << "row " << row;
  }

  const ScreenMemoryRecord& picker = screens[3];
  ASSERT_EQ(CharactersOf(picker, 1, 32, 32), "\xC9");  // the picker frame's corner
  // The picker's frame starts on row 1, so no whole row is free to check; the columns on both
  // sides of it are compared instead.
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(CharactersOf(picker, row, 1, 31), Blanks(1, 31)) << "row " << row;
    EXPECT_EQ(CharactersOf(picker, row, 48, 80), Blanks(48, 80)) << "row " << row;
  }
}

TEST_F(MainMenu, EscEndsWithTheFarewellLineAndTheCursorShown) {
  EXPECT_EQ(Run({kRight}), 0);
  EXPECT_EQ(ScreenText(1, 1, 56), "You have been using FragStart'er v1.12 by Ansgar Wellmut");
  for (int row = 2; row <= 25; ++row) EXPECT_EQ(ScreenText(row), std::string(80, ' '));
  EXPECT_TRUE(ScreenMemory.CursorVisible());
  EXPECT_TRUE(device.Closed());
  // The farewell also goes to the device as its closing text, while the output stream checked
  // below stays empty.
  EXPECT_EQ(device.ClosingText(), FarewellLine());
  EXPECT_EQ(dir.streams.output, "");
}

TEST_F(MainMenu, ExtendedKeyWithScanCode27EndsLikeEsc) {
  // Queued by hand because Run would add an ESC, which would end the program with 0 even if this
  // key were ignored.
  device.Add(KeyPress::Extended(27));
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 0);
  EXPECT_EQ(device.ClosingText(), FarewellLine());
  EXPECT_EQ(device.KeysLeft(), 0u);
}

TEST_F(MainMenu, CtrlBreakEndsWith255) {
  device.Add({kRight, KeyPress::Break()});
  AttachConsoleDevice(&device);
  EXPECT_EQ(RunFstarter(), 255);
  // Break closes with ^C in place of the farewell line, and its status tells it from an ESC.
  EXPECT_EQ(device.ClosingText(), "^C\r\n");
}

}  // namespace
