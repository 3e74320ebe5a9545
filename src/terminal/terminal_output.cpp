#include "terminal/terminal_output.h"

#include <algorithm>

#include "terminal/cursor_moves.h"
#include "terminal/frame_cells.h"
#include "terminal/frame_clear.h"
#include "terminal/frame_runs.h"
#include "terminal/frame_scroll.h"

namespace {

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[H\x1b[2J";
constexpr int kMostBeepsPerFrame = 3;

void AppendPen(std::uint8_t pen, const OutputStyle& style, SentFrame& sent, std::string& out) {
  if (sent.penKnown && sent.pen == pen) return;
  out += "\x1b[";
  out += PenParameters(pen, sent.penKnown ? std::optional(sent.pen) : std::nullopt,
                       {style.palette, style.brightCodes, style.monochrome});
  out += 'm';
  sent.pen = pen;
  sent.penKnown = true;
}

// The unchanged cells between the cursor and `column` on `row`, sent again,
// when they can be drawn without changing colours or character set.
bool RewriteGap(const ScreenMemoryRecord& screen, const OutputStyle& style, const SentFrame& sent,
                int column, int row, bool lineDrawing, std::string& gap) {
  for (int c = sent.column; c < column; ++c) {
    const ScreenCell cell = ShownCell(screen.At(c, row), style);
    const GlyphCode& glyph = style.glyphs[cell.character];
    if (PenFor(cell, style, sent) != sent.pen || glyph.lineDrawing != lineDrawing) return false;
    gap.append(glyph.view());
  }
  return true;
}

// `screen` null: the move is to the panel, where no gap is rewritten.
void AppendMove(const ScreenMemoryRecord* screen, const OutputStyle& style, SentFrame& sent,
                int column, int row, bool lineDrawing, std::string& out) {
  if (sent.column == column && sent.row == row) return;
  const bool tabs = style.operations.tabs;
  std::string best = AbsoluteMove(column, row);
  auto consider = [&best](std::string candidate) {
    if (candidate.size() < best.size()) best = std::move(candidate);
  };
  if (sent.column == 0 && sent.row != 0) {
    // Past the last column: the row is known, the column is not (the
    // terminal waits to wrap, or stands beyond the screen), but a carriage
    // return settles it.
    consider(MoveToRowThenColumn("\r", 1, sent.row, column, row, tabs));
  } else if (sent.column != 0 && sent.row != 0) {
    if (row == sent.row && column > sent.column) {
      consider(MoveAlongRow(sent.column, column, false));
      std::string gap;
      if (screen != nullptr && sent.penKnown &&
          column - sent.column <= static_cast<int>(best.size()) &&
          RewriteGap(*screen, style, sent, column, row, lineDrawing, gap)) {
        consider(std::move(gap));
      }
      // Tabs last: where the cells are as short, they are sent again.
      if (tabs) consider(MoveAlongRow(sent.column, column, true));
    } else if (row == sent.row) {
      consider(MoveAlongRow(sent.column, column, tabs));
    } else if (column == sent.column) {
      consider(MoveDownOrUp(sent.row, row));
    } else {
      if (column == 1 && row == sent.row + 1) consider("\r\n");
      // Down or up, then along the row: a column of changes, as a page of
      // the map list makes, costs a few bytes a row instead of a full move.
      consider(MoveToRowThenColumn({}, sent.column, sent.row, column, row, tabs));
    }
  }
  out += best;
  sent.column = column;
  sent.row = row;
}

// After a repaint's clear: the screen's rows erased in the background of
// most of its blanks, where that is shorter, and so shown to the loop.
bool EraseInBackground(const ScreenMemoryRecord& screen, const OutputStyle& style, SentFrame& sent,
                       std::string& out) {
  if (!style.operations.eraseCharacters || style.monochrome) return false;
  const std::optional<std::uint8_t> pen = RepaintErasePen(screen);
  if (!pen) return false;
  AppendPen(*pen, style, sent, out);
  out += EraseScreenRows(sent.terminalColumns, sent.terminalRows, sent.column, sent.row);
  for (auto& line : sent.cells) line.fill({' ', static_cast<std::uint8_t>(*pen & 0x70)});
  return true;
}

std::uint8_t PenWithBackground(std::uint8_t pen, int back) {
  return static_cast<std::uint8_t>((pen & 0x8F) | back << 4);
}

// A block of rows that moved by a line, to be scrolled. Not with a panel
// beside the screen: its rows would scroll too. On a terminal of the
// screen's width that erases in the background the line comes in in the
// pen's, set as the line needs it.
RowScroll ChooseScroll(const ScreenMemoryRecord& screen, const OutputStyle& style,
                       const SentFrame& sent) {
  if (!style.operations.scrollRegion || sent.panelColumns != 0) return {};
  const bool inPen = style.operations.eraseCharacters && !style.monochrome && sent.penKnown &&
                     sent.terminalColumns == kScreenColumns;
  std::optional<std::array<int, 8>> backgrounds;
  if (inPen) {
    backgrounds.emplace();
    for (int back = 0; back < 8; ++back) {
      SentFrame trial;
      trial.penKnown = true;
      trial.pen = sent.pen;
      std::string bytes;
      AppendPen(PenWithBackground(sent.pen, back), style, trial, bytes);
      (*backgrounds)[static_cast<std::size_t>(back)] = static_cast<int>(bytes.size());
    }
  }
  return FindRowScroll(sent.cells, screen, style.operations.eraseCharacters, backgrounds);
}

void ApplyScroll(const RowScroll& scroll, const OutputStyle& style, SentFrame& sent,
                 std::array<bool, kScreenRows>& redraw, std::string& out) {
  if (scroll.comesIn >= 0) AppendPen(PenWithBackground(sent.pen, scroll.comesIn), style, sent, out);
  AppendRowScroll(scroll, sent.cells, out, redraw);
  if (scroll.comesIn < 0) sent.penKnown = false;
  sent.column = 1;
  sent.row = 1;
}

// The screen's changed cells, every one of a row in `redraw` or with `all`.
void AppendCells(const ScreenMemoryRecord& screen, const OutputStyle& style, bool all,
                 const std::array<bool, kScreenRows>& redraw, SentFrame& sent, std::string& out) {
  bool lineDrawing = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    const bool fresh = all || redraw[row - 1];
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell cell = ShownCell(screen.At(column, row), style);
      ScreenCell& shown = sent.cells[row - 1][column - 1];
      if (!fresh && LooksAlike(shown, cell)) {
        shown = cell;
        continue;
      }
      const GlyphCode& glyph = style.glyphs[cell.character];
      AppendMove(&screen, style, sent, column, row, lineDrawing, out);
      if (glyph.lineDrawing != lineDrawing) {
        out += glyph.lineDrawing ? style.enterLineDrawing : style.leaveLineDrawing;
        lineDrawing = glyph.lineDrawing;
      }
      AppendPen(PenFor(cell, style, sent), style, sent, out);
      column = AppendRun({screen, style, row, fresh}, column, sent, out);
    }
  }
  if (lineDrawing) out += style.leaveLineDrawing;
}

// The screen's cells, where a block of rows moved by a line by a scroll of
// it if that is shorter: the scroll's choice is an estimate, so both are
// made and the shorter sent.
void AppendScreen(const ScreenMemoryRecord& screen, const OutputStyle& style, bool all,
                  SentFrame& sent, std::string& out) {
  std::array<bool, kScreenRows> redraw{};
  const RowScroll scroll = all ? RowScroll{} : ChooseScroll(screen, style, sent);
  if (scroll.by == 0) return AppendCells(screen, style, all, redraw, sent, out);
  SentFrame plain = sent;
  std::string plainBytes;
  AppendCells(screen, style, false, redraw, plain, plainBytes);
  std::string scrolled;
  ApplyScroll(scroll, style, sent, redraw, scrolled);
  AppendCells(screen, style, false, redraw, sent, scrolled);
  if (plainBytes.size() <= scrolled.size()) {
    sent = std::move(plain);
    out += plainBytes;
  } else {
    out += scrolled;
  }
}

void AppendCursor(const ScreenMemoryRecord& screen, const OutputStyle& style, SentFrame& sent,
                  std::string& out) {
  if (!screen.CursorVisible()) return;
  const int column = std::clamp(screen.cursorColumn, 1, kScreenColumns);
  const int row = std::clamp(screen.cursorRow, 1, kScreenRows);
  AppendMove(&screen, style, sent, column, row, false, out);
  if (sent.cursorShown != 1) out += "\x1b[?25h";
  sent.cursorShown = 1;
}

bool IsBlankGlyph(char32_t glyph) {
  return glyph == U' ' || glyph == 0;
}

// A stand-in screen cell with the panel cell's colours, blank where it is.
ScreenCell PenCell(const PanelCell& cell) {
  return {static_cast<std::uint8_t>(IsBlankGlyph(cell.glyph) ? ' ' : 'x'), cell.attribute};
}

bool PanelLooksAlike(const PanelCell& a, const PanelCell& b) {
  return a.glyph == b.glyph && LooksAlike(PenCell(a), PenCell(b));
}

// The size the panel is shown in: cut to the room, and with the gap before
// it, none when it is not shown.
struct ShownSize {
  int columns = 0;  // the gap's included
  int rows = 0;
};

ShownSize ShownPanelSize(const SidePanelRecord& panel, const PanelRoom& room) {
  if (!panel.shown || room.columns <= 0 || room.rows <= 0) return {};
  const int columns = std::min(panel.columns, room.columns);
  const int rows = std::min(panel.rows, room.rows);
  if (columns <= 0 || rows <= 0) return {};
  return {columns + kPanelGap, rows};
}

// A cell of the panel as shown, from the gap's first column: the gap is
// blank in the background of its row's first cell, so that a terminal whose
// own background is another (a white xterm) shows no stripe of it between
// the screen and the panel.
PanelCell ShownPanelCell(const SidePanelRecord& panel, int column, int row,
                         const OutputStyle& style) {
  const PanelCell cell = column <= kPanelGap ? PanelCell{U' ', panel.At(1, row).attribute}
                                             : panel.At(column - kPanelGap, row);
  return {IsBlankGlyph(cell.glyph) ? U' ' : cell.glyph, ShownCell(PenCell(cell), style).attribute};
}

// The panel's changed cells, then the erasure of those no longer in it.
void AppendPanelCells(const SidePanelRecord& panel, const PanelRoom& room, const OutputStyle& style,
                      SentFrame& sent, std::string& out) {
  const auto [columns, rows] = ShownPanelSize(panel, room);
  const int lastColumn = kScreenColumns + kPanelGap + room.columns;
  std::vector<PanelCell> shown(static_cast<std::size_t>(columns * rows));
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= columns; ++column) {
      const PanelCell cell = ShownPanelCell(panel, column, row, style);
      shown[static_cast<std::size_t>((row - 1) * columns + column - 1)] = cell;
      if (row <= sent.panelRows && column <= sent.panelColumns &&
          PanelLooksAlike(
              sent.panelCells[static_cast<std::size_t>((row - 1) * sent.panelColumns + column - 1)],
              cell)) {
        continue;
      }
      const int at = kScreenColumns + column;
      AppendMove(nullptr, style, sent, at, row, false, out);
      AppendPen(PenFor(PenCell(cell), style, sent), style, sent, out);
      out.append(PanelGlyph(cell.glyph, room.unicode).view());
      sent.column = at < lastColumn ? at + 1 : 0;
    }
  }
  // A terminal narrower than the old panel was resized, and so cleared.
  const bool erasable =
      room.columns + kPanelGap >= sent.panelColumns && room.rows >= sent.panelRows;
  for (int row = 1; erasable && row <= sent.panelRows; ++row) {
    const int from = row > rows ? 1 : columns + 1;
    if (from > sent.panelColumns) continue;
    AppendMove(nullptr, style, sent, kScreenColumns + from, row, false, out);
    if (sent.penKnown) out += "\x1b[0m";
    sent.penKnown = false;
    out += "\x1b[K";  // to the end of the line, which the panel reaches
  }
  sent.panelColumns = columns;
  sent.panelRows = rows;
  sent.panelCells = std::move(shown);
  sent.panelWriteCount = panel.writeCount;
}

// Back from the panel to where the screen's cells left the cursor, with their
// colours. Not by a restore of a saved cursor (DECRC): the terminal has one
// saved cursor, and the entries whose alternate screen saves the cursor on
// the way in (xterm-color, rxvt, konsole, ...) restore it on the way out, so
// a save of the panel's would put the farewell, in the screen's colours,
// where the panel last returned from.
void ReturnFromPanel(int column, int row, std::uint8_t pen, bool penKnown, const OutputStyle& style,
                     SentFrame& sent, std::string& out) {
  if (row == 0) {
    sent.column = 0;  // not known before either: the next move is absolute
    sent.row = 0;
  } else {
    // Past the last column only the row is known; any column of it will do,
    // as the next move begins with a carriage return.
    out += AbsoluteMove(column == 0 ? 1 : column, row);
    sent.column = column;
    sent.row = row;
  }
  if (penKnown) {
    AppendPen(pen, style, sent, out);
  } else {
    sent.penKnown = false;
  }
}

// The panel's bytes, then the cursor and colours as the screen's cells left
// them, so that the screen's bytes of this frame and the next are what they
// are without it.
void AppendPanel(const SidePanelRecord& panel, const PanelRoom& room, const OutputStyle& style,
                 SentFrame& sent, std::string& out) {
  const bool unchanged = panel.writeCount == sent.panelWriteCount;
  const ShownSize size = ShownPanelSize(panel, room);
  const bool sameRoom = size.columns == sent.panelColumns && size.rows == sent.panelRows;
  if (unchanged && sameRoom) return;
  const int column = sent.column;
  const int row = sent.row;
  const std::uint8_t pen = sent.pen;
  const bool penKnown = sent.penKnown;
  std::string bytes;
  AppendPanelCells(panel, room, style, sent, bytes);
  if (bytes.empty()) return;
  out += bytes;
  ReturnFromPanel(column, row, pen, penKnown, style, sent, out);
}

}  // namespace

void AppendFrame(const ScreenMemoryRecord& screen, const OutputStyle& style, SentFrame& sent,
                 std::string& out) {
  AppendFrame(screen, SidePanelRecord{}, PanelRoom{}, style, sent, out);
}

void AppendFrame(const ScreenMemoryRecord& screen, const SidePanelRecord& panel,
                 const PanelRoom& room, const OutputStyle& style, SentFrame& sent, std::string& out,
                 bool keepPanel) {
  if (!screen.CursorVisible() && sent.cursorShown != 0) {
    out += "\x1b[?25l";  // before drawing, so it does not wander across the frame
    sent.cursorShown = 0;
  }
  const bool repaint = !sent.valid;
  bool erased = false;
  if (repaint) {
    out += kResetAndClear;
    out += style.enableLineDrawing;
    sent.column = 1;
    sent.row = 1;
    sent.penKnown = false;
    erased = EraseInBackground(screen, style, sent, out);
  }
  AppendScreen(screen, style, repaint && !erased, sent, out);
  if (!keepPanel) AppendPanel(panel, room, style, sent, out);
  sent.valid = true;
  if (screen.beepCount > sent.beepCount) {
    const auto beeps =
        std::min<std::uint64_t>(screen.beepCount - sent.beepCount, kMostBeepsPerFrame);
    out.append(static_cast<std::size_t>(beeps), '\a');
  }
  sent.beepCount = screen.beepCount;
  AppendCursor(screen, style, sent, out);
}

std::string TooSmallNotice(int columns, int rows) {
  return "fstarter needs a terminal of at least " + std::to_string(kScreenColumns) + "x" +
         std::to_string(kScreenRows) + " (this one is " + std::to_string(columns) + "x" +
         std::to_string(rows) + ")";
}

void AppendTooSmallNotice(int columns, int rows, SentFrame& sent, std::string& out) {
  sent.Invalidate();
  out += kResetAndClear;
  const auto width = static_cast<std::size_t>(std::max(columns, 1));
  std::string notice = TooSmallNotice(columns, rows);
  if (notice.size() > width) {
    notice = "fstarter needs " + std::to_string(kScreenColumns) + "x" +
             std::to_string(kScreenRows) + " (this one is " + std::to_string(columns) + "x" +
             std::to_string(rows) + ")";
  }
  out += notice.substr(0, width);
}
