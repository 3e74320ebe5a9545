// The side panel: what a terminal wider than the 80 x 25 screen shows to the
// right of it. The screen memory stays cell for cell what it is at every
// terminal size; the panel is extra, drawn only where the device has room,
// and holds Unicode text (the map outlines' braille is not in CP437) in PC
// colours. Screens write it through the panel operations below, like
// the screen memory, and the device shows it at the next key wait.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct PanelCell {
  char32_t glyph = U' ';
  std::uint8_t attribute = 0x07;  // PC colours, as in the screen memory
  friend bool operator==(const PanelCell&, const PanelCell&) = default;
};

// The room a device has beside the screen: columns right of the screen's
// 80 (after a gap of one blank column) and rows from the top. None when the
// terminal is narrower than the screen plus kLeastPanelColumns.
struct PanelRoom {
  int columns = 0;
  int rows = 0;
  bool unicode = false;       // whether glyphs beyond ASCII can be shown
  bool asciiOutline = false;  // braille is not to be used (a font without it)
  friend bool operator==(const PanelRoom&, const PanelRoom&) = default;
};

inline constexpr int kLeastPanelColumns = 30;  // beyond the 80, gap included
inline constexpr int kPanelGap = 1;            // blank column between screen and panel
// The most a panel takes: a terminal may claim 65,535 x 65,535, and a map
// is no clearer drawn bigger than this.
inline constexpr int kMostPanelColumns = 200;
inline constexpr int kMostPanelRows = 100;

struct SidePanelRecord {
  bool shown = false;  // false: the device shows nothing beside the screen
  int columns = 0;     // the size the cells were laid out for
  int rows = 0;
  std::vector<PanelCell> cells;  // columns * rows, row by row
  std::uint64_t writeCount = 0;  // counts every change, so a device can skip an unchanged panel

  const PanelCell& At(int column, int row) const {  // from 1, as the screen's
    return cells[static_cast<std::size_t>((row - 1) * columns + (column - 1))];
  }
};

extern SidePanelRecord SidePanel;

// Back to the state of a fresh start: nothing shown, no cells, no layout.
void ResetSidePanel();

// OpenSidePanel lays the panel out for `room` (SidePanelRoomNow's, in
// console/console.h), blank, and shows it (nothing when there is no room);
// WritePanelText writes Unicode text from (column, row), from 1, cut at the
// panel's edge; HideSidePanel shows nothing beside the screen again.
void OpenSidePanel(const PanelRoom& room);
void WritePanelText(int column, int row, std::uint8_t attribute, std::u32string_view text);
void HideSidePanel();

// The procedure of the screen whose panel stands now, which lays it out
// again for the room the device has now; none (nullptr) when no screen's
// panel stands. The device calls LayOutSidePanelAgain from inside a key
// wait when the terminal's size may have changed, so the panel follows a
// resize at once rather than at the next key; no key comes of it.
void SetSidePanelLayout(void (*layout)());
void LayOutSidePanelAgain();
