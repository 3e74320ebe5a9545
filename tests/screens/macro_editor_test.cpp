// The macro screen on the screen memory with scripted keys: the screen cell
// for cell, which keys retype which macro, and the way back.
#include "screens/macro_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console.h"
#include "dos/failure.h"
#include "match/match_settings.h"
#include "screens/main_menu.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

const std::string k33 = "123456789012345678901234567890abc";

class MacroScreen : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string cfg = SampleGameConfig();
    const std::string first = "\"Macro 1\"";
    cfg.replace(cfg.find(first), first.size(), "\"" + k33 + "\"");
    dir.WriteFile("duke3d.cfg", cfg);
    AttachConsoleDevice(&device);
    StartUp();
  }
  // Runs the screen on `keys` and returns the status that ended it: 0 when
  // it returned, else the status of the program's end (199: out of keys).
  int Run(std::initializer_list<KeyPress> keys) {
    device.Add(keys);
    try {
      ClearScreen();
      MacroEditor();
    } catch (const ProgramEnd& end) {
      return end.status;
    }
    return 0;
  }
  std::string Macro(int k) const { return MatchSettings.CombatMacro[k].str(); }

  TempGameDir dir;
  ScriptedKeys device;
};

TEST_F(MacroScreen, CellForCell) {
  EXPECT_EQ(Run({keys::kEscape}), 0);
  std::vector<std::string> rows = {"╔════════════[ Macro Editing! ]═════════════╗"};
  for (int k = 1; k <= 10; ++k) {
    const std::string macro = k == 1 ? k33 : "Macro " + std::to_string(k);
    const std::string key = k < 10 ? "  F" + std::to_string(k) : " F10";
    std::string field = macro + std::string(33 - macro.size(), ' ');
    rows.push_back("║" + key + " [ " + field + "]  ║");
    if (k < 10) rows.push_back("╟───────────────────────────────────────────╢");
  }
  rows.push_back("╚════════[ ESC Returns to Main Menu ]═══════╝");
  for (int row = 2; row <= 22; ++row) {
    EXPECT_EQ(ScreenText(row, 18, 62), rows[row - 2]) << "row " << row;
    EXPECT_EQ(ScreenText(row, 1, 17), std::string(17, ' ')) << "row " << row;
    EXPECT_EQ(ScreenText(row, 63, 80), std::string(18, ' ')) << "row " << row;
  }
  for (int row : {1, 23, 24, 25}) EXPECT_EQ(ScreenText(row), std::string(80, ' ')) << row;

  EXPECT_EQ(ColoursOf(2, 18, 30), "10/1");
  EXPECT_EQ(ColoursOf(2, 31, 48), "12/1");
  EXPECT_EQ(ColoursOf(22, 27, 54), "12/1");
  EXPECT_EQ(ColoursOf(3, 18, 25), "10/1");
  EXPECT_EQ(ColoursOf(3, 26, 58), "11/1");  // the 33-character macro, whole
  EXPECT_EQ(ColoursOf(5, 26, 57), "11/1");  // a short macro over its 32-column blank
  EXPECT_EQ(ColoursOf(5, 58, 62), "10/1");
  EXPECT_EQ(ColoursOf(4, 18, 62), "10/1");
}

TEST_F(MacroScreen, KeysThatRetypeAMacro) {
  struct Case {
    const char* what;
    KeyPress key;
    int macro;  // 0: none
  };
  const std::vector<Case> cases = {
      {"F1", keys::F(1), 1},
      {"F10", keys::F(10), 10},
      {"F4", keys::F(4), 4},
      {"a typed ';'", keys::Char(';'), 1},
      {"a typed 'A'", keys::Char('A'), 7},
      {"a typed 'D'", keys::Char('D'), 10},
      {"a typed 'a'", keys::Char('a'), 0},
      {"Enter", keys::kEnter, 0},
      {"Up", keys::kUp, 0},
      {"F11", KeyPress::Extended(87), 0},
  };
  for (const Case& c : cases) {
    for (int k = 1; k <= 10; ++k) MatchSettings.CombatMacro[k] = "old " + std::to_string(k);
    device.Add(c.key);
    device.Type("new");
    device.Add({keys::kEnter, keys::kEscape});
    // A key that retypes nothing leaves "new" and Enter to the screen's
    // loop, which ignores them, and the ESC ends it.
    EXPECT_EQ(Run({}), 0) << c.what;
    for (int k = 1; k <= 10; ++k) {
      EXPECT_EQ(Macro(k), k == c.macro ? "new" : "old " + std::to_string(k)) << c.what << ", " << k;
    }
    EXPECT_EQ(device.KeysLeft(), 0u) << c.what;
  }
}

TEST_F(MacroScreen, EditingOnTheMacroRow) {
  // While macro 10 is typed its field on row 21 is white on black.
  EXPECT_EQ(Run({keys::F(10), keys::Char('x')}), kScriptExhaustedStatus);
  EXPECT_EQ(ScreenText(21, 26, 28), "x  ");
  EXPECT_EQ(ColoursOf(21, 26, 57), "15/0");
  EXPECT_EQ(ColoursOf(21, 58, 58), "10/1");
}

TEST_F(MacroScreen, WhatAnEditStores) {
  struct Case {
    const char* what;
    std::vector<KeyPress> typed;  // between F2 and Enter
    std::string stored;
  };
  std::vector<KeyPress> forty;
  for (int i = 0; i < 40; ++i) forty.push_back(keys::Char(static_cast<char>('a' + i % 26)));
  const std::vector<Case> cases = {
      {"Enter at once", {}, "Default Macro"},
      {"ESC is not a way out", {keys::kEscape, keys::Char('x'), keys::kEscape}, "x"},
      {"at most 32 characters", forty, "abcdefghijklmnopqrstuvwxyzabcdef"},
      {"the double quote is refused", {keys::Char('"'), keys::Char('a')}, "a"},
  };
  for (const Case& c : cases) {
    device.Add(keys::F(2));
    for (const KeyPress& key : c.typed) device.Add(key);
    device.Add({keys::kEnter, keys::kEscape});
    EXPECT_EQ(Run({}), 0) << c.what;
    EXPECT_EQ(Macro(2), c.stored) << c.what;
    EXPECT_EQ(device.KeysLeft(), 0u) << c.what;
  }
  // Back in the list's colours once the edit is over.
  EXPECT_EQ(ColoursOf(5, 26, 57), "11/1");
}

TEST_F(MacroScreen, LeavesLastKeyAsFoundOrThe13OfAnEdit) {
  MatchSettings.LastKey = 59;
  EXPECT_EQ(Run({keys::kUp, keys::kEscape}), 0);
  EXPECT_EQ(MatchSettings.LastKey, 59);
  EXPECT_EQ(Run({keys::F(5), keys::Char('z'), keys::kEnter, keys::kEscape}), 0);
  EXPECT_EQ(MatchSettings.LastKey, 13);
  EXPECT_EQ(Macro(5), "z");
}

TEST_F(MacroScreen, FromTheMainMenuAndBack) {
  // F1, an edit and ESC: the main menu is back and goes on reading keys.
  device.Add({keys::F(1), keys::F(3), keys::Char('q'), keys::kEnter, keys::kEscape, keys::kDown});
  try {
    MainMenuLoop();
    ADD_FAILURE() << "the main menu ended";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kScriptExhaustedStatus);
  }
  EXPECT_EQ(Macro(3), "q");
  EXPECT_EQ(MatchSettings.CurrentItem, 2);
  EXPECT_EQ(ScreenText(1, 18, 62), "╔═══════════[ FragStart'er 1.12 ]═══════════╗");
  EXPECT_EQ(ScreenText(3, 18, 62), "╟───────────────────────────────────────────╢");
  EXPECT_EQ(ScreenText(25, 1, 80), std::string(80, ' '));
}

}  // namespace

namespace {

TEST(MacroList, ControlBytesFromTheFileShowAsGlyphs) {
  TempGameDir dir;
  dir.WriteFile("duke3d.cfg", "CommbatMacro#0 = \"\x08\x08\x07go\"\r\n");
  ScriptedKeys device{keys::kEscape};
  AttachConsoleDevice(&device);
  StartUp();
  ClearScreen();
  MacroEditor();
  EXPECT_EQ(ScreenText(3, 26, 30), "◘◘•go");
  EXPECT_EQ(ScreenMemory.beepCount, 0u);
}

}  // namespace
