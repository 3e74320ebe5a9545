// The map panel beside the 80 x 25 screen: its cells for a map and for maps
// the game cannot load, the picker's panel following the highlight, the
// main screen's for the chosen map, and the screen itself unchanged by it.
#include "screens/map_panel.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/run_fstarter.h"
#include "console/console.h"
#include "console/side_panel.h"
#include "dos/failure.h"
#include "maps/map_list.h"
#include "match/match_settings.h"
#include "screens/main_menu.h"
#include "screens/map_picker.h"
#include "support/map_builder.h"
#include "support/scripted_keys.h"
#include "support/temp_game_dir.h"

namespace {

constexpr std::uint8_t kRed = 0x0C;
constexpr std::uint8_t kWhite = 0x0F;
constexpr std::uint8_t kCyan = 0x03;

std::string Utf8(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
  return out;
}

// A row of the panel as UTF-8, without trailing blanks.
std::string PanelRow(const SidePanelRecord& panel, int row) {
  std::string text;
  std::size_t kept = 0;
  for (int column = 1; column <= panel.columns; ++column) {
    const char32_t glyph = panel.At(column, row).glyph;
    text += Utf8(glyph);
    if (glyph != U' ') kept = text.size();
  }
  text.resize(kept);
  return text;
}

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
  for (const bool unicode : {true, false}) {
    const std::string label = unicode ? "braille" : "ASCII";
    device.SetPanelRoom({30, 25, unicode});
    ShowMapPanel("ROOM.MAP");
    ASSERT_TRUE(SidePanel.shown) << label;
    EXPECT_EQ(PanelRow(SidePanel, 1), "ROOM.MAP") << label;
    EXPECT_EQ(Cell(1, 1).attribute, 0x0E) << label;
    // The room's corner: a one-sided wall, bright.
    EXPECT_EQ(Cell(1, 2), (PanelCell{unicode ? U'\u284F' : U':', kWhite})) << label;
    int deathmatch = 0, cooperative = 0, playerOne = 0;
    const int facts = RowStarting(SidePanel, "Sectors");
    ASSERT_GT(facts, 3) << label;
    for (int row = 2; row < facts; ++row) {
      for (int column = 1; column <= 30; ++column) {
        const char32_t glyph = Cell(column, row).glyph;
        deathmatch += glyph == U'D';
        cooperative += glyph == U'C';
        playerOne += glyph == U'P';
        const bool drawn =
            unicode ? IsBraille(glyph)
                    : std::u32string_view(U"'.:").find(glyph) != std::u32string_view::npos;
        EXPECT_TRUE(glyph == U' ' || drawn ||
                    std::u32string_view(U"PDC").find(glyph) != std::u32string_view::npos)
            << label << ": row " << row << ", column " << column;
      }
    }
    EXPECT_EQ(playerOne, 1) << label;
    EXPECT_GT(deathmatch, 0) << label;  // starts close together may share a cell
    EXPECT_GT(cooperative, 0) << label;
    const std::vector<std::string> expected = {"Sectors 1  Walls 4  Sprites 10", "DM starts 7",
                                               "(enough for 8 players)",         "Co-op starts 3",
                                               "(enough for 4 players)",         "usable"};
    for (std::size_t i = 0; i < expected.size(); ++i) {
      EXPECT_EQ(PanelRow(SidePanel, facts + static_cast<int>(i)), expected[i]) << label;
    }
    EXPECT_EQ(Cell(1, facts + 5).attribute, 0x0A) << label;  // usable: green

    // Two rooms: the wall between them is two-sided and dim, the edge bright.
    ShowMapPanel("TWO.MAP");
    EXPECT_EQ(PanelRow(SidePanel, 1), "TWO.MAP") << label;
    EXPECT_EQ(Cell(1, 3), (PanelCell{unicode ? U'\u2847' : U':', kWhite})) << label;
    EXPECT_EQ(Cell(16, 3), (PanelCell{unicode ? U'\u2847' : U':', kCyan})) << label;
    EXPECT_EQ(Cell(30, 3).attribute, kWhite) << label;
  }
}

TEST_F(MapPanel, AMapTheGameCannotLoadShowsWhyInRed) {
  const std::string room = MapWithStarts(2, 0);
  MapBuilder newer = SquareRoom();
  newer.version = 8;
  dir.WriteFile("CUT.MAP", room.substr(0, room.size() - 1));
  dir.WriteFile("NEWER.MAP", newer.Bytes());
  dir.MakeDirectory("DIR.MAP");
  struct Case {
    const char* name;
    const char* verdict;  // its first row
    int verdictRows;
    bool factsToo;  // the counts and starts as far as the file has them; else the reason alone
  };
  const std::vector<Case> cases = {
      {"CUT.MAP", "truncated", 1, true},
      {"NEWER.MAP", "version 8: made for a newer", 2, false},  // "engine" on the next row
      {"GONE.MAP", "gone", 1, false},
      {"DIR.MAP", "unreadable: a directory", 1, false},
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
        EXPECT_EQ(Cell(column, verdict).attribute, kRed) << c.name << ", column " << column;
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

}  // namespace
