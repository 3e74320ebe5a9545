// The map panel beside the 80 x 25 screen: its cells for a map and for maps
// the game cannot load, the picker's panel following the highlight, the
// main screen's for the chosen map, and the screen itself unchanged by it.
#include "screens/map_panel.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console.h"
#include "console/cp437.h"
#include "console/key_codes.h"
#include "console/pc_colours.h"
#include "console/side_panel.h"
#include "dos/failure.h"
#include "dos/seams.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/main_menu.h"
#include "screens/map_picker.h"
#include "support/map_builder.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

using pc_colour::kCyan;
using pc_colour::kLightGreen;
using pc_colour::kLightRed;
using pc_colour::kWhite;
using pc_colour::kYellow;

// The row that begins with `text`, 0 if none.
int RowStarting(const SidePanelRecord& panel, std::string_view text) {
  for (int row = 1; row <= panel.rows; ++row) {
    if (PanelRow(panel, row).starts_with(text)) return row;
  }
  return 0;
}

std::string MapWithStarts(int deathmatch, int cooperative) {
  MapBuilder map = SquareRoom();
  map.Starts(deathmatch, cooperative);
  return map.Bytes();
}

class MapPanel : public ::testing::Test {
 protected:
  void SetUp() override { AttachConsoleDevice(&device); }
  void TearDown() override { AttachConsoleDevice(nullptr); }
  TempGameDir dir;
  ScriptedKeys device;
};

// The cell of the outline on panel row `row`, column `column`.
const PanelCell& Cell(int column, int row) {
  return SidePanel.At(column, row);
}

bool IsBraille(char32_t glyph) {
  return glyph >= U'\u2800' && glyph <= U'\u28FF';
}

TEST_F(MapPanel, AMapsNameOutlineStartsAndFactsInEitherGlyphs) {
  dir.WriteFile("ROOM.MAP", MapWithStarts(7, 3));
  dir.WriteFile("TWO.MAP", TwoRooms().Bytes());
  // Braille under Unicode unless the font has none (FSTARTER_OUTLINE=ascii).
  for (const PanelRoom room :
       {PanelRoom{30, 25, true}, PanelRoom{30, 25, false}, PanelRoom{30, 25, true, true}}) {
    const bool braille = room.unicode && !room.asciiOutline;
    const std::string label = braille ? "braille" : room.unicode ? "ASCII outline" : "ASCII";
    device.SetPanelRoom(room);
    ShowMapPanel("ROOM.MAP");
    ASSERT_TRUE(SidePanel.shown) << label;
    EXPECT_EQ(PanelRow(SidePanel, 1), "ROOM.MAP") << label;
    EXPECT_EQ(Cell(1, 1).attribute, kYellow) << label;
    // The room's corner: a one-sided wall, bright.
    EXPECT_EQ(Cell(1, 2), (PanelCell{braille ? U'\u284F' : U':', kWhite})) << label;
    int deathmatch = 0, cooperative = 0, playerOne = 0;
    const int facts = RowStarting(SidePanel, "Sectors");
    ASSERT_GT(facts, 3) << label;
    // The outline down to two rows above the facts, one blank row between.
    EXPECT_EQ(PanelRow(SidePanel, facts - 1), "") << label;
    EXPECT_NE(PanelRow(SidePanel, facts - 2), "") << label;
    for (int row = 2; row < facts; ++row) {
      for (int column = 1; column <= 30; ++column) {
        const char32_t glyph = Cell(column, row).glyph;
        deathmatch += glyph == U'D';
        cooperative += glyph == U'C';
        playerOne += glyph == U'P';
        const bool drawn =
            braille ? IsBraille(glyph)
                    : std::u32string_view(U"'.:").find(glyph) != std::u32string_view::npos;
        EXPECT_TRUE(glyph == U' ' || drawn ||
                    std::u32string_view(U"PDC").find(glyph) != std::u32string_view::npos)
            << label << ": row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(playerOne, 1) << label;
    EXPECT_GT(deathmatch, 0) << label;  // starts close together may share a cell
    EXPECT_GT(cooperative, 0) << label;
    // Player 1 starts within 256 units of two deathmatch starts and one
    // co-operative start.
    const std::vector<std::string> expected = {
        "Sectors 1  Walls 4  Sprites 10", "7 DM starts, 6 places for 8", "enough for 8 players",
        "3 Co-op starts, 3 places for 4", "enough for 4 players",        "plays"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(PanelRow(SidePanel, facts + static_cast<int>(i)), expected[i]) << label;
    }
    EXPECT_EQ(Cell(1, facts + 5).attribute, kLightGreen) << label;  // plays

    // Two rooms: the wall between them is two-sided and dim, the edge bright.
    ShowMapPanel("TWO.MAP");
    EXPECT_EQ(PanelRow(SidePanel, 1), "TWO.MAP") << label;
    EXPECT_EQ(Cell(1, 3), (PanelCell{braille ? U'\u2847' : U':', kWhite})) << label;
    EXPECT_EQ(Cell(16, 3), (PanelCell{braille ? U'\u2847' : U':', kCyan})) << label;
    EXPECT_EQ(Cell(30, 3).attribute, kWhite) << label;
  }
}

// A name from the disk shows as the picker and --list-maps show it: each
// byte as its glyph, or without Unicode as the nearest ASCII letter.
TEST_F(MapPanel, ANameFromTheDiskShowsAsItsGlyphsOrTheNearestLetters) {
  const std::string name =
      "\x9b"
      "CAF\x90.MAP";  // 0x9B: a control on 8-bit terminals
  dir.WriteFile(name, MapWithStarts(1, 0));
  for (const auto& [unicode, shown] :
       {std::pair<bool, std::string>{true, "\u00a2CAF\u00c9.MAP"}, {false, "cCAFE.MAP"}}) {
    device.SetPanelRoom({30, 25, unicode});
    ShowMapPanel(name);
    EXPECT_EQ(PanelRow(SidePanel, 1), shown) << (unicode ? "Unicode" : "ASCII");
  }
}

TEST_F(MapPanel, AMapTheGameCannotLoadShowsWhyInRed) {
  const std::string room = MapWithStarts(2, 0);
  MapBuilder newer = SquareRoom();
  newer.version = 8;
  dir.WriteFile("CUT.MAP", room.substr(0, room.size() - 2 * 44 - 1));  // before the sprites
  dir.WriteFile("NEWER.MAP", newer.Bytes());
  dir.MakeDirectory("DIR.MAP");
  struct Case {
    const char* name;
    const char* verdict;  // its first row
    int verdictRows;
    bool factsToo;  // the counts and starts as far as the file has them; else the reason alone
  };
  const std::vector<Case> cases = {
      {"CUT.MAP", "will not start: truncated:", 2, true},
      {"NEWER.MAP", "will not start: version 8:", 2, false},  // "made for ..." on the next row
      {"GONE.MAP", "will not start: gone", 1, false},
      {"DIR.MAP", "will not start: unreadable:", 2, false},
  };
  for (const Case& c : cases) {
    for (const bool unicode : {true, false}) {
      device.SetPanelRoom({30, 25, unicode});
      ShowMapPanel(c.name);
      ASSERT_TRUE(SidePanel.shown) << c.name;
      EXPECT_EQ(PanelRow(SidePanel, 1), c.name);
      const int verdict = RowStarting(SidePanel, c.verdict);
      ASSERT_GT(verdict, 1) << c.name;
      for (int column = 1; column <= static_cast<int>(std::string_view(c.verdict).size());
           ++column) {
        EXPECT_EQ(Cell(column, verdict).attribute, kLightRed) << c.name << ", column " << column;
      }
      EXPECT_EQ(RowStarting(SidePanel, "Sectors 1  Walls 4") > 0, c.factsToo) << c.name;
      if (!c.factsToo) {
        for (int row = 2; row <= 25; ++row) {
          if (row >= verdict && row < verdict + c.verdictRows) continue;
          EXPECT_EQ(PanelRow(SidePanel, row), "") << c.name << ", row " << row;
        }
      }
    }
  }
}

// NAME.TXT beside NAME.MAP: its first two non-empty lines under the name, as
// the glyphs of their bytes, the outline and the facts below them.
TEST_F(MapPanel, TheNotesBesideAMapShowUnderItsName) {
  dir.WriteFile("ROOM.MAP", MapWithStarts(1, 0));
  dir.WriteFile("ROOM.TXT", "\r\n   \r\n  Caf\x82 of Doom\r\n\tby Someone\r\nthird line\r\n");
  dir.WriteFile("lobby.map", MapWithStarts(1, 0));
  dir.WriteFile("lobby.txt", "Lobby\nby\x1a hidden after Ctrl-Z\n");
  dir.WriteFile("PLAIN.MAP", MapWithStarts(1, 0));
  struct Case {
    const char* map;
    std::vector<std::string> notes;
  };
  const std::vector<Case> cases = {
      {"ROOM.MAP", {"Caf\u00e9 of Doom", "by Someone"}},
      {"lobby.map", {"Lobby", "by"}},
      {"PLAIN.MAP", {}},
  };
  for (const Case& c : cases) {
    device.SetPanelRoom({30, 25, true});
    ShowMapPanel(c.map);
    EXPECT_EQ(PanelRow(SidePanel, 1), c.map);
    for (std::size_t i = 0; i < c.notes.size(); ++i) {
      EXPECT_EQ(PanelRow(SidePanel, 2 + static_cast<int>(i)), c.notes[i]) << c.map;
    }
    // The outline's top left corner right under the notes.
    const int top = 2 + static_cast<int>(c.notes.size());
    EXPECT_EQ(Cell(1, top).glyph, U'\u284F') << c.map;
    EXPECT_EQ(RowStarting(SidePanel, "third line"), 0) << c.map;
    EXPECT_GT(RowStarting(SidePanel, "plays"), top) << c.map;
  }
}

TEST_F(MapPanel, NothingWithoutRoom) {
  dir.WriteFile("ROOM.MAP", MapWithStarts(1, 0));
  device.SetPanelRoom({30, 25, true});
  ShowMapPanel("ROOM.MAP");
  ASSERT_TRUE(SidePanel.shown);
  device.SetPanelRoom({});  // the terminal narrowed
  ShowMapPanel("ROOM.MAP");
  EXPECT_FALSE(SidePanel.shown);
  EXPECT_TRUE(SidePanel.cells.empty());
  device.SetPanelRoom({40, 30, false});  // and widened again: laid out for the new room
  ShowMapPanel("ROOM.MAP");
  EXPECT_EQ(SidePanel.columns, 40);
  EXPECT_EQ(PanelRow(SidePanel, 1), "ROOM.MAP");
}

// Row 1 of the panel at each key read; "" where none was shown.
std::vector<std::string> NamesAtEachRead(const ScriptedKeys& keys) {
  std::vector<std::string> names;
  for (const SidePanelRecord& panel : keys.PanelsAtEachRead()) {
    names.push_back(panel.shown ? PanelRow(panel, 1) : "");
  }
  return names;
}

TEST_F(MapPanel, ThePickersPanelFollowsTheHighlight) {
  using namespace keys;
  const std::string room = MapWithStarts(1, 0);
  dir.WriteFile("A.MAP", room);
  dir.WriteFile("B.MAP", TwoRooms().Bytes());
  dir.WriteFile("C.MAP", room.substr(0, 30));
  BuildMapList();
  device.SetPanelRoom({30, 25, true});
  device.KeepScreens();
  device.Add({kUp, kDown, kDown, kDown, kPgUp, kPgDn, Char('x'), kUp, kEscape});
  // The second map file opened fails: had a key that changes nothing read
  // A.MAP again, A's panel would turn unreadable; it is B's that does.
  InjectFault(FileOp::Open, EACCES, 1);
  PickMap();
  const std::vector<std::string> expected = {"A.MAP", "A.MAP", "B.MAP", "C.MAP", "C.MAP",
                                             "A.MAP", "C.MAP", "C.MAP", "B.MAP"};
  EXPECT_EQ(NamesAtEachRead(device), expected);
  const auto& panels = device.PanelsAtEachRead();
  ASSERT_EQ(panels.size(), expected.size());
  for (const std::size_t same : {1u, 4u, 7u}) {  // Up at the top, Down at the end, a letter
    EXPECT_EQ(panels[same].writeCount, panels[same - 1].writeCount) << "read " << same;
  }
  EXPECT_EQ(PanelRow(panels[1], RowStarting(panels[1], "plays")), "plays");
  EXPECT_GT(RowStarting(panels[2], "will not start: unreadable"), 0);
  EXPECT_GT(RowStarting(panels[3], "will not start: truncated"), 0);
  EXPECT_FALSE(SidePanel.shown);  // the picker has returned

  // With only the sentinel: no panel, not even the one shown before.
  for (const char* name : {"A.MAP", "B.MAP", "C.MAP"}) std::remove(name);
  ResetMapList();
  BuildMapList();
  ShowMapPanel("A.MAP");
  ScriptedKeys empty{kEscape};
  empty.SetPanelRoom({30, 25, true});
  empty.KeepScreens();
  AttachConsoleDevice(&empty);
  PickMap();
  EXPECT_EQ(NamesAtEachRead(empty), std::vector<std::string>{""});
}

// The screen memory at every key of one script, with and without room for
// the panel: cell for cell, cursor for cursor, write for write the same.
TEST_F(MapPanel, TheScreenIsTheSameAtEveryRoom) {
  using namespace keys;
  dir.WriteFile("duke3d.cfg", SampleGameConfig());
  dir.WriteFile("ALPHA.MAP", MapWithStarts(3, 1));
  dir.WriteFile("BETA.MAP", TwoRooms().Bytes());
  dir.WriteFile("GAMMA.MAP", "short");
  const std::vector<PanelRoom> rooms = {{}, {30, 25, true}, {30, 25, false}, {45, 60, true}};
  std::vector<std::vector<ScreenMemoryRecord>> screens;
  for (const PanelRoom& room : rooms) {
    ResetProgramState();
    ScriptedKeys keys{F(2), kDown,   kDown, kUp,   kPgDn, kPgUp,  kDown, kEnter, kRight, kDown,
                      F(1), kEscape, F(2),  kDown, kDown, kEnter, kLeft, F(2),   kEscape};
    keys.SetPanelRoom(room);
    keys.KeepScreens();
    AttachConsoleDevice(&keys);
    StartUp();
    EXPECT_THROW(MainMenuLoop(), ProgramEnd);
    screens.push_back(keys.ScreensAtEachRead());
    bool panelShown = false;
    for (const SidePanelRecord& panel : keys.PanelsAtEachRead()) panelShown |= panel.shown;
    EXPECT_EQ(panelShown, room.columns > 0);
  }
  for (std::size_t i = 1; i < rooms.size(); ++i) {
    ASSERT_EQ(screens[i].size(), screens[0].size()) << "room " << i;
    for (std::size_t read = 0; read < screens[0].size(); ++read) {
      const ScreenMemoryRecord& a = screens[0][read];
      const ScreenMemoryRecord& b = screens[i][read];
      EXPECT_TRUE(a.cells == b.cells && a.cursorColumn == b.cursorColumn &&
                  a.cursorRow == b.cursorRow && a.cursorStart == b.cursorStart &&
                  a.writeCount == b.writeCount)
          << "room " << i << ", read " << read;
    }
  }
  AttachConsoleDevice(&device);
}

TEST_F(MapPanel, TheMainScreenShowsTheChosenMap) {
  using namespace keys;
  dir.WriteFile("duke3d.cfg", SampleGameConfig());
  dir.WriteFile("ALPHA.MAP", MapWithStarts(1, 0));
  dir.WriteFile("BETA.MAP", TwoRooms().Bytes());
  device.SetPanelRoom({30, 25, true});
  device.KeepScreens();
  // Choose BETA, then ALPHA; then one player more than ALPHA has starts for.
  device.Add({F(2), kDown, kEnter, F(2), kEnter, kRight, F(1), kEscape});
  StartUp();
  EXPECT_THROW(MainMenuLoop(), ProgramEnd);
  const std::vector<std::string> expected = {
      "",           // at start-up, with no map chosen: none opened
      "ALPHA.MAP",  // the picker's, on its first entry
      "BETA.MAP",   // after Down
      "BETA.MAP",   // the main screen's, for the map chosen
      "ALPHA.MAP",  // the picker's again
      "ALPHA.MAP",  // chosen
      "ALPHA.MAP",  // three players
      "",           // the macro editor shows no map
      "ALPHA.MAP",  // back on the main screen
  };
  EXPECT_EQ(NamesAtEachRead(device), expected);
  const auto& panels = device.PanelsAtEachRead();
  ASSERT_EQ(panels.size(), expected.size());
  const int two = RowStarting(panels[5], "enough");
  EXPECT_EQ(PanelRow(panels[5], two), "enough for 2 players");
  const int three = RowStarting(panels[6], "enough");
  EXPECT_EQ(PanelRow(panels[6], three), "enough for 2 players, not 3");
  EXPECT_EQ(panels[6].At(1, three).attribute, kYellow);  // too few for the match
}

// A resize while a screen waits for a key lays its panel out again at once,
// for the new room, without a key: the picker's for the highlighted map,
// the main screen's for the chosen one; the keys act as they would without.
TEST_F(MapPanel, ThePanelFollowsAResizeWithoutAKey) {
  using namespace keys;
  dir.WriteFile("duke3d.cfg", SampleGameConfig());
  dir.WriteFile("ALPHA.MAP", MapWithStarts(1, 0));
  dir.WriteFile("BETA.MAP", TwoRooms().Bytes());
  const std::vector<PanelRoom> rooms = {{30, 25, true}, {}, {45, 30, false}, {120, 50, true}};
  const std::vector<std::string> names = {"BETA.MAP", "", "BETA.MAP", "ALPHA.MAP"};
  device.SetPanelRoom({60, 40, true});
  device.KeepScreens();
  device.Add({F(2), kDown});
  device.AddResize(rooms[0]);  // in the picker, on BETA: smaller
  device.AddResize(rooms[1]);  // too narrow for any panel
  device.AddResize(rooms[2]);  // wide again
  device.Add({kUp, kEnter});
  device.AddResize(rooms[3]);  // on the main screen, ALPHA chosen
  device.Add({kRight, kEscape});
  StartUp();
  MainMenuLoop();
  const auto& resized = device.PanelsAfterEachResize();
  ASSERT_EQ(resized.size(), rooms.size());
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    EXPECT_EQ(resized[i].shown, !names[i].empty()) << "resize " << i;
    EXPECT_EQ(resized[i].columns, rooms[i].columns) << "resize " << i;
    EXPECT_EQ(resized[i].rows, rooms[i].rows) << "resize " << i;
    if (resized[i].shown) {
      EXPECT_EQ(PanelRow(resized[i], 1), names[i]) << "resize " << i;
    }
  }
  // The keys after the resizes acted as keys: ALPHA chosen, three players.
  EXPECT_EQ(MatchSettings.SelectedMap.view(), "ALPHA.MAP");
  EXPECT_EQ(MatchSettings.OptionValue[kPlayersItem], 3);
  EXPECT_EQ(MatchSettings.LastKey, key_code::kEscape);
}

}  // namespace
