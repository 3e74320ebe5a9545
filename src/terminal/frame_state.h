// What the frame writer is given besides the screen: how the terminal is
// to be written to (OutputStyle, the operations its entry offers), and what
// it shows, as far as the writer knows (SentFrame). terminal/terminal_output.h
// writes the frames.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "terminal/terminal_colours.h"
#include "terminal/terminal_glyphs.h"

// What the terminal's entry offers beyond cursor moves and colours, each in
// its ANSI form (FrameOperationsOf in terminal/terminal_capabilities.h).
struct FrameOperations {
  bool eraseCharacters = false;  // ECH (CSI n X) erasing in the background set: ech and bce
  bool repeat = false;           // REP (CSI n b) of an ASCII glyph: rep
  bool tabs = false;             // HT to stops every 8 columns: ht and it#8
  bool scrollRegion = false;     // DECSTBM with SU and SD (CSI S, CSI T): csr, indn, rin
};

struct OutputStyle {
  GlyphTable glyphs = Utf8Glyphs();
  Palette palette = Palette::Ansi;
  bool brightCodes = true;        // ANSI palette: SGR 90-97 for bright text, else bold
  std::string enterLineDrawing;   // terminfo smacs, for line-drawing glyphs
  std::string leaveLineDrawing;   // terminfo rmacs
  std::string enableLineDrawing;  // terminfo enacs, before the first smacs
  bool monochrome = false;        // NO_COLOR: no colours, highlights in reverse video
  FrameOperations operations;     // none: moves, colours and glyphs alone
};

// What the terminal shows, as far as the writer knows.
struct SentFrame {
  bool valid = false;  // false: the next frame clears and repaints everything
  std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows> cells{};
  int column = 0;  // the terminal's cursor, from 1; 0 when not known
  int row = 0;
  bool penKnown = false;  // whether `pen` holds the colours set in the terminal
  std::uint8_t pen = 0;   // as a PC attribute
  int cursorShown = -1;   // 1 shown, 0 hidden, -1 not known
  std::uint64_t beepCount = 0;
  // The panel as shown: its size on the terminal (the gap's columns
  // included), its cells row by row (as shown: in monochrome with their
  // reverse video), and the write it showed.
  int panelColumns = 0;
  int panelRows = 0;
  std::vector<PanelCell> panelCells;
  std::uint64_t panelWriteCount = 0;
  // The terminal's size where the device knows it (0: not known, at least
  // the screen's): a repaint erases the screen's rows in their background
  // with fewer bytes where it is the screen's width.
  int terminalColumns = 0;
  int terminalRows = 0;

  // After anything else has written to the terminal (a resize, a suspend).
  void Invalidate();
};
