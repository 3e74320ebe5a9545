// The map picker on the screen memory with scripted keys: the window, the
// moves of cursor and page, the choice, and the window without maps.
#include "screens/map_picker.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console.h"
#include "console/screen_memory.h"
#include "dos/heap_arena.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/main_menu.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

std::string MapName(int n) {
  return std::string(n < 10 ? "M0" : "M") + std::to_string(n) + ".MAP";
}

// Screen row of window row `row`; the window begins at column 34, row 4.
int ScreenRow(int row) {
  return row + 3;
}

class MapPicker : public ::testing::Test {
 protected:
  // A fresh program with a list of `count` maps, built as the catalogue
  // builds it, and a fresh script.
  void MakeMaps(int count) {
    ResetProgramState();
    for (int n = 1; n <= count; ++n) {
      MapEntry* entry = NewOnHeap<MapEntry>(FailurePlace{0, 0});
      entry->Name = MapName(n);
      if (MapList.FirstMap == nullptr) {
        MapList.FirstMap = entry;
      } else {
        MapList.MapCursor->Next = entry;
        entry->Prev = MapList.MapCursor;
      }
      MapList.MapCursor = entry;
    }
    MapList.MapCursor = MapList.FirstMap;
    device = ScriptedKeys{};
    AttachConsoleDevice(&device);
  }
  // Runs the picker on `keys` followed by ESC, and returns what the window
  // showed when ESC was read.
  void PickWith(std::initializer_list<KeyPress> keys) {
    device.Add(keys);
    device.Add(keys::kEscape);
    PickMap();
  }
  // The window row whose first cell is light cyan on magenta; 0 if none.
  static int HighlightedRow() {
    int found = 0;
    for (int row = 1; row <= 20; ++row) {
      if (ColoursOf(ScreenRow(row), 34, 34) == "11/5") {
        EXPECT_EQ(found, 0) << "two highlighted rows";
        found = row;
      }
    }
    return found;
  }
  static std::string WindowText(int row) { return ScreenText(ScreenRow(row), 34, 45); }

  TempGameDir dir;
  ScriptedKeys device;
};

TEST_F(MapPicker, WindowCellForCell) {
  MakeMaps(3);
  PickWith({});
  const std::vector<std::pair<int, std::string>> frame = {
      {1, "╔══════════════╗"},  {2, "║  Select MAP  ║"},  {3, "╟──────────────╢"},
      {4, "║ M01.MAP      ║"},  {6, "║ M03.MAP      ║"},  {7, "║              ║"},
      {23, "║              ║"}, {24, "╚[ <─┘ Select ]╝"},
  };
  for (const auto& [row, text] : frame) EXPECT_EQ(ScreenText(row, 32, 47), text) << "row " << row;
  EXPECT_EQ(ColoursOf(1, 32, 47), "10/1");
  EXPECT_EQ(ColoursOf(2, 35, 44), "12/1");
  EXPECT_EQ(ColoursOf(24, 33, 46), "12/1");
  EXPECT_EQ(ColoursOf(4, 34, 40), "11/5");  // the highlighted name alone, unpadded
  EXPECT_EQ(ColoursOf(4, 41, 45), "11/1");
  EXPECT_EQ(ColoursOf(5, 34, 45), "11/1");
  EXPECT_EQ(ColoursOf(7, 34, 45), "11/1");  // the blank rows after the last entry
  EXPECT_EQ(ColoursOf(7, 46, 47), "10/1");  // the frame beside the window is left alone
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(ScreenText(row, 1, 31), std::string(31, ' ')) << "row " << row;
    EXPECT_EQ(ScreenText(row, 48, 80), std::string(33, ' ')) << "row " << row;
  }
  const ConsoleWindow window = CurrentWindow();
  EXPECT_EQ(window.left, 1);
  EXPECT_EQ(window.top, 1);
  EXPECT_EQ(window.right, 80);
  EXPECT_EQ(window.bottom, 25);
}

TEST_F(MapPicker, MovesOfCursorAndPage) {
  using namespace keys;
  auto times = [](int n, KeyPress key) { return std::vector<KeyPress>(n, key); };
  struct Case {
    int count;
    std::vector<KeyPress> keys;
    int cursor;  // the highlighted entry, counted from 1
    int top;     // the entry on window row 1
    int row;     // the window row of the cursor
  };
  const std::vector<Case> cases = {
      {1, {}, 1, 1, 1},
      {1, {kDown, kUp, kPgDn, kPgUp}, 1, 1, 1},
      {20, times(19, kDown), 20, 1, 20},
      {20, times(20, kDown), 20, 1, 20},  // a full page: Down on row 20 does nothing
      {20, {kPgDn}, 20, 20, 1},           // the last entry alone on row 1
      {20, {kPgDn, kPgUp}, 1, 1, 1},
      {20, {kDown, kDown, kDown, kPgUp}, 1, 1, 1},
      {20, {kUp}, 1, 1, 1},
      {21, times(20, kDown), 21, 2, 20},  // scrolls forward by one
      {21, times(21, kDown), 21, 2, 20},
      {21,
       [&] {
         auto k = times(20, kDown);
         k.insert(k.end(), 19, kUp);
         return k;
       }(),
       2, 2, 1},
      {21,
       [&] {
         auto k = times(20, kDown);
         k.insert(k.end(), 20, kUp);  // the last Up scrolls back
         return k;
       }(),
       1, 1, 1},
      {21, {kPgDn}, 21, 21, 1},
      {21, {kPgDn, kPgUp}, 1, 1, 1},
      {45, {kPgDn}, 21, 21, 1},
      {45, {kPgDn, kPgDn}, 41, 41, 1},
      {45, {kPgDn, kPgDn, kPgDn}, 45, 45, 1},
      {45, {kPgDn, kPgDn, kPgDn, kPgUp}, 25, 25, 1},
      {45, {kDown, kDown, kDown, kPgDn}, 24, 24, 1},
      {45, {kPgDn, kDown, kDown, kPgUp}, 3, 3, 1},
      {45, times(25, kDown), 26, 7, 20},
      {45,
       [&] {
         auto k = times(25, kDown);
         k.insert(k.end(), 20, kUp);
         return k;
       }(),
       6, 6, 1},
      // Typed letters are not the arrow keys' scan codes.
      {45, {Char('P'), Char('Q'), Char('H'), Char('I')}, 1, 1, 1},
      {45, {kDown, kDown, Char('P')}, 3, 1, 3},
  };
  for (const Case& c : cases) {
    MakeMaps(c.count);
    for (const KeyPress& key : c.keys) device.Add(key);
    device.Add(keys::kEscape);
    PickMap();
    const std::string label =
        std::to_string(c.count) + " maps, " + std::to_string(c.keys.size()) + " keys";
    EXPECT_EQ(HighlightedRow(), c.row) << label;
    EXPECT_EQ(MapList.MapCursor->Name.str(), MapName(c.cursor)) << label;
    EXPECT_EQ(WindowText(c.row), MapName(c.cursor) + "     ") << label;
    for (int row = 1; row <= 20; ++row) {
      const int entry = c.top + row - 1;
      const std::string expected =
          entry <= c.count ? MapName(entry) + "     " : std::string(12, ' ');
      EXPECT_EQ(WindowText(row), expected) << label << ", row " << row;
    }
  }
}

TEST_F(MapPicker, EnterChoosesEscKeepsAndEveryCallStartsAtTheTop) {
  MakeMaps(30);
  MatchSettings.SelectedMap = "OLD.MAP";
  device.Add({keys::kPgDn, keys::kDown, keys::kEscape});
  PickMap();
  EXPECT_EQ(MatchSettings.SelectedMap, "OLD.MAP");
  EXPECT_EQ(MapList.MapCursor->Name, "M22.MAP");  // stays on the highlighted entry

  device.Add({keys::kDown, keys::kDown, keys::kEnter});
  PickMap();
  EXPECT_EQ(MatchSettings.SelectedMap, "M03.MAP");
  EXPECT_EQ(MatchSettings.LastKey, 0);  // the picker keeps its codes to itself

  device.Add(keys::kEscape);
  PickMap();
  EXPECT_EQ(HighlightedRow(), 1);
  EXPECT_EQ(WindowText(1), "M01.MAP     ");
  EXPECT_EQ(device.KeysLeft(), 0u);
}

TEST_F(MapPicker, WithoutMapsOneKeyAndBack) {
  for (const KeyPress key : {keys::kEscape, keys::kEnter, keys::Char('x'), keys::F(10)}) {
    MakeMaps(0);
    BuildMapList();  // the sentinel list
    MatchSettings.LastKey = 60;
    MatchSettings.SelectedMap = "OLD.MAP";
    device.Add(key);
    PickMap();
    EXPECT_EQ(ScreenText(11, 39, 40), "No");
    EXPECT_EQ(ScreenText(13, 38, 41), "Maps");
    EXPECT_EQ(ScreenText(15, 35, 44), "Available!");
    EXPECT_EQ(ColoursOf(15, 35, 44), "12/1");
    EXPECT_EQ(ScreenText(24, 32, 47), "╚[  <─┘ Back  ]╝");
    EXPECT_EQ(ColoursOf(24, 33, 46), "12/1");
    EXPECT_EQ(ScreenText(4, 34, 45), std::string(12, ' '));  // no list drawn
    EXPECT_EQ(MatchSettings.LastKey, 1);
    EXPECT_EQ(MatchSettings.SelectedMap, "OLD.MAP");
    EXPECT_EQ(CurrentWindow().right, 80);
    EXPECT_EQ(device.KeysRead(), 1u);
  }
  // The scan code of the extended key is still pending.
  EXPECT_EQ(ReadKey(), 68);
}

// The empty window reads only the 0 of an extended key: its scan code is the
// main menu's next first code.
TEST_F(MapPicker, LeftoverScanCodeReachesTheMainMenu) {
  struct Case {
    const char* what;
    KeyPress key;
    bool loopEnds;
  };
  const std::vector<Case> cases = {
      {"F10 launches like a typed D", keys::F(10), true},
      {"Alt+D acts as Space", keys::kAltD, false},
      {"F1 is ignored", keys::F(1), false},
      {"ESC does not quit", keys::kEscape, false},
  };
  for (const Case& c : cases) {
    TempGameDir game;
    game.WriteFile("duke3d.cfg", SampleGameConfig());
    ScriptedKeys menu;
    AttachConsoleDevice(&menu);
    StartUp();
    // To the first respawn choice, so that a Space shows.
    menu.Add({keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::kDown, keys::F(2), c.key});
    if (!c.loopEnds) menu.Add(keys::Char('d'));  // ignored: the script then runs out
    int status = -1;
    try {
      MainMenuLoop();
    } catch (const ProgramEnd& end) {
      status = end.status;
    }
    EXPECT_EQ(status, c.loopEnds ? -1 : kScriptExhaustedStatus) << c.what;
    if (c.loopEnds) {
      EXPECT_EQ(MatchSettings.LastKey, 68) << c.what;
    }
    const bool spaced = c.key == keys::kAltD;
    EXPECT_EQ(MatchSettings.OptionValue[kRespawnMonstersItem], spaced ? 1 : 0) << c.what;
    EXPECT_EQ(MatchSettings.OptionValue[kRespawnAllItem], spaced ? 0 : 1) << c.what;
    EXPECT_EQ(ScreenText(1, 18, 62), "╔═══════════[ FragStart'er 1.12 ]═══════════╗") << c.what;
    AttachConsoleDevice(nullptr);
  }
}

TEST_F(MapPicker, MainScreenShowsTheChosenMap) {
  dir.WriteFile("duke3d.cfg", SampleGameConfig());
  for (const char* name : {"alpha.map", "beta.map", "gamma.map"}) dir.WriteFile(name, "");
  AttachConsoleDevice(&device);
  StartUp();
  device.Add(
      {keys::F(2), keys::kDown, keys::kEnter, keys::F(2), keys::kDown, keys::kDown, keys::kEscape});
  // ESC in the picker does not end the program: the menu reads on.
  try {
    MainMenuLoop();
    ADD_FAILURE() << "the main menu ended";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, kScriptExhaustedStatus);
  }
  EXPECT_EQ(MatchSettings.SelectedMap, "beta.map");
  EXPECT_EQ(ScreenText(23, 47, 58), "beta.map    ");
  EXPECT_EQ(ColoursOf(23, 47, 54), "11/1");
  EXPECT_EQ(device.KeysLeft(), 0u);
}

TEST_F(MapPicker, NamesFromTheDirectoryShowAsCodePage437) {
  dir.WriteFile("\x82t\xe9.map", "");  // bytes above 127, as a DOS disk holds them
  dir.WriteFile("plain.map", "");
  BuildMapList();
  AttachConsoleDevice(&device);
  std::remove("plain.map");  // gone before it is chosen: only its name was read
  device.Add(keys::kEnter);
  PickMap();
  EXPECT_EQ(ScreenText(4, 34, 45), "plain.map   ");
  EXPECT_EQ(ScreenText(5, 34, 45), "étΘ.map     ");
  EXPECT_EQ(MatchSettings.SelectedMap, "plain.map");
}

// A name never beeps or moves the cursor, on its row or highlighted: its
// bytes below 32 show as their glyphs.
TEST_F(MapPicker, ControlBytesInANameShowAsGlyphs) {
  MakeMaps(3);
  MapList.FirstMap->Name =
      "\x01\x08"
      "a.map";
  MapList.FirstMap->Next->Name = "\x07\x08\x0a\x0dx.map";
  PickWith({keys::kDown});
  EXPECT_EQ(WindowText(1), "☺◘a.map     ");
  EXPECT_EQ(WindowText(2), "•◘◙♪x.map   ");
  EXPECT_EQ(WindowText(3), "M03.MAP     ");
  EXPECT_EQ(HighlightedRow(), 2);
  EXPECT_EQ(ColoursOf(ScreenRow(2), 34, 42), "11/5");
  EXPECT_EQ(ScreenMemory.beepCount, 0u);
}

}  // namespace
