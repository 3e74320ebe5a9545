// The bytes the frame writer sends for the side panel alone, beside an
// 80x25 screen already shown, for a panel of 30x25 under UTF-8 with the
// terminal's 16 colours (the map panel's figures in doc/performance.md):
//
//   one cell <bytes>       one braille cell changed in a blank panel
//   one colour <bytes>     every cell a braille glyph, one colour, from blank
//   worst <bytes>          every cell a glyph and colours unlike its
//                          neighbour's, from blank
#include <cstdio>
#include <string>

#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "terminal/terminal_output.h"

namespace {

constexpr PanelRoom kRoom{30, 25, true, false};

SidePanelRecord BlankPanel() {
  SidePanelRecord panel;
  panel.shown = true;
  panel.columns = kRoom.columns;
  panel.rows = kRoom.rows;
  panel.cells.assign(static_cast<std::size_t>(kRoom.columns * kRoom.rows), PanelCell{});
  panel.writeCount = 1;
  return panel;
}

// The bytes of `changed` after `before`, both beside the same blank screen.
std::size_t PanelBytes(const SidePanelRecord& before, SidePanelRecord changed) {
  const ScreenMemoryRecord screen;
  const OutputStyle style;  // UTF-8 glyphs, the terminal's 16 colours
  SentFrame sent;
  std::string out;
  AppendFrame(screen, before, kRoom, style, sent, out);
  out.clear();
  changed.writeCount = before.writeCount + 1;
  AppendFrame(screen, changed, kRoom, style, sent, out);
  return out.size();
}

}  // namespace

int main() {
  const SidePanelRecord blank = BlankPanel();
  SidePanelRecord one = blank;
  one.cells[static_cast<std::size_t>(kRoom.columns * 12 + 15)] = {U'\u28FF', 0x1F};
  std::printf("one cell %zu\n", PanelBytes(blank, one));

  SidePanelRecord same = blank;
  for (PanelCell& cell : same.cells) cell = {U'\u28FF', 0x1F};
  std::printf("one colour %zu\n", PanelBytes(blank, same));

  // Light text on blue and dark text on light grey in turn: each cell
  // changes both colours, and each glyph differs from the one before.
  SidePanelRecord worst = blank;
  for (std::size_t i = 0; i < worst.cells.size(); ++i) {
    worst.cells[i] = {static_cast<char32_t>(0x2801 + i % 254),
                      i % 2 == 0 ? std::uint8_t{0x1E} : std::uint8_t{0x70}};
  }
  std::printf("worst %zu\n", PanelBytes(blank, worst));
  return 0;
}
