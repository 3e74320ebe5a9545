/*
 * Works out, by dynamic programming, the fewest bytes that turn one screen into the next; it adds
 * up lengths and makes no output. LeastFrameBytes lists the cells to draw in reading order, and
 * DrawCells walks that list, keeping the lowest cost for each pen the terminal could hold by then.
 * The small helpers price a cursor move, a colour change or a rewritten gap. LeastState carries
 * the cursor and pen from call to call, so frames must come in the order they are shown.
 */
#include "least_encoding.h"

#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "terminal/terminal_colours.h"
#include "terminal/terminal_glyphs.h"

namespace {

// Marks a way that cannot be taken: it loses to every real cost in std::min, and a quarter of the
// maximum leaves room to add to it without wrapping.
constexpr std::size_t kNever = std::numeric_limits<std::size_t>::max() / 4;

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

int Back(int pen) {
  return (pen >> 4) & 0x07;
}

// Whether `pen` draws `cell` as it is meant to look.
bool Draws(int pen, const ScreenCell& cell) {
  if (pen < 0) return false;
  // A blank shows only its background, so the pen's text colour and bit 7 are free; any other
  // glyph needs the whole attribute.
  return IsBlank(cell.character) ? Back(pen) == cell.BackColor() : pen == cell.attribute;
}

bool LooksAlike(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlank(a.character) && IsBlank(b.character)) return a.BackColor() == b.BackColor();
  return a == b;
}

std::size_t Digits(int n) {
  return n >= 100 ? 3 : n >= 10 ? 2 : 1;
}

// The length of the parameter that sets the text colour or the background:
// 30-37, 90-97 and 40-47 with the ANSI palette, 38;5;N and 48;5;N with the VGA's.
std::size_t ForeBytes(int pen, Palette palette) {
  return palette == Palette::Vga ? 5 + Digits(kVgaColourIndex[static_cast<std::size_t>(pen & 0x0F)])
                                 : 2;
}

std::size_t BackBytes(int pen, Palette palette) {
  return palette == Palette::Vga ? 5 + Digits(kVgaColourIndex[static_cast<std::size_t>(Back(pen))])
                                 : 2;
}

// ESC [ params m, the shorter of a change from `from` and a reset to `to`.
std::size_t SgrBytes(int from, int to, Palette palette) {
  if (from == to) return 0;
  const std::size_t reset = 3 + 1 + 1 + ForeBytes(to, palette) + 1 + BackBytes(to, palette) +
                            ((to & 0x80) != 0 ? 2 : 0);  // 0;fg;bg[;5]
  if (from < 0) return reset;
  std::size_t params = 0;
  std::size_t count = 0;
  if ((from & 0x0F) != (to & 0x0F)) params += ForeBytes(to, palette), ++count;
  if (Back(from) != Back(to)) params += BackBytes(to, palette), ++count;
  if ((from & 0x80) != (to & 0x80)) params += (to & 0x80) != 0 ? 1 : 2, ++count;
  // The three masks cover all eight bits, so differing pens give a count of at least 1 and count -
  // 1 semicolons. With the ANSI palette, 0x07 to 0x17 costs 5 as a change against 10 as a reset.
  return std::min(reset, 2 + params + (count - 1) + 1);
}

std::size_t Relative(int count) {
  return 3 + (count == 1 ? 0 : Digits(count));
}

std::size_t Absolute(int column, int row) {
  if (column == 1 && row == 1) return 3;
  // Column 1 is left out: row 12 costs 5 bytes at column 1 and 8 at column 40.
  return 3 + Digits(row) + (column == 1 ? 0 : 1 + Digits(column));
}

// The cheapest move that does not depend on the colours set.
std::size_t MoveBytes(int fromColumn, int fromRow, int column, int row) {
  if (fromColumn == 0 || fromRow == 0) return Absolute(column, row);
  if (fromColumn == column && fromRow == row) return 0;
  if (fromColumn > kScreenColumns && column == 1 && row == fromRow + 1) return 0;  // autowrap
  // A cursor waiting to wrap (81) still stands in the last column, so relative moves count from
  // 80.
  const int from = std::min(fromColumn, kScreenColumns);
  std::size_t horizontal = 0;
  if (column == 1 && from != 1) {
    horizontal = 1;  // CR
  } else if (column > from) {
    horizontal = Relative(column - from);
  } else if (column < from) {
    horizontal = from - column == 1 ? 1 : Relative(from - column);  // BS or CUB
  }
  std::size_t vertical = 0;
  if (row == fromRow + 1) {
    vertical = 1;  // LF: straight down in raw mode
  } else if (row != fromRow) {
    vertical = Relative(std::abs(row - fromRow));
  }
  // From column 10, row 5 to column 1, row 6, CR and LF cost 2 bytes where the absolute move costs
  // 4.
  return std::min(Absolute(column, row), horizontal + vertical);
}

// Rewriting the unchanged cells between the cursor and `column` with `pen`.
std::size_t GapBytes(const ScreenMemoryRecord& screen, const GlyphTable& glyphs, int pen,
                     int fromColumn, int fromRow, int column, int row) {
  // Writing only moves right within a row. An adjacent cell is refused here as well, as MoveBytes
  // already prices it at 0.
  if (fromRow != row || fromColumn < 1 || fromColumn >= column) return kNever;
  std::size_t bytes = 0;
  for (int c = fromColumn; c < column; ++c) {
    const ScreenCell& cell = screen.At(c, row);
    if (!Draws(pen, cell)) return kNever;
    bytes += glyphs[cell.character].length;
  }
  return bytes;
}

struct Place {
  int column;
  int row;
};

std::size_t DrawCells(const ScreenMemoryRecord& after, const std::vector<Place>& cells,
                      LeastState& state, Palette palette) {
  static const GlyphTable glyphs = Utf8Glyphs();
  // A blank may be drawn with any text colour, so every text colour in use
  // goes with every background in use.
  std::vector<int> attributes;
  // The pen already held is a candidate too, as keeping it may save a colour change.
  if (state.pen >= 0) attributes.push_back(state.pen);
  for (const Place& place : cells)
    attributes.push_back(after.At(place.column, place.row).attribute);
  std::vector<int> pens;
  for (int text : attributes) {
    // Attributes 0x1F and 0x07 give four pens: 0x1F, 0x0F, 0x17 and 0x07.
    for (int back : attributes) pens.push_back((text & 0x8F) | (back & 0x70));
  }
  std::sort(pens.begin(), pens.end());
  pens.erase(std::unique(pens.begin(), pens.end()), pens.end());

  // Maps each pen to the least bytes that end with it set. With no cells to draw, this single
  // entry survives and the pen stays as it was.
  std::map<int, std::size_t> cost{{state.pen, 0}};
  int column = state.column;
  int row = state.row;
  for (const Place& place : cells) {
    const ScreenCell& cell = after.At(place.column, place.row);
    const std::size_t move = MoveBytes(column, row, place.column, place.row);
    std::map<int, std::size_t> next;
    for (const auto& [pen, sofar] : cost) {
      // The gap is rewritten with the old pen, before the colour change, so its price depends on
      // `pen` while `move` is the same for all.
      const std::size_t arrive = sofar + std::min(move, GapBytes(after, glyphs, pen, column, row,
                                                                 place.column, place.row));
      for (int to : pens) {
        if (!Draws(to, cell)) continue;
        const std::size_t total =
            arrive + SgrBytes(pen, to, palette) + glyphs[cell.character].length;
        auto [slot, fresh] = next.emplace(to, total);
        if (!fresh) slot->second = std::min(slot->second, total);
      }
    }
    cost = std::move(next);
    // After column 80 this is 81, the waiting state that MoveBytes lets wrap for nothing.
    column = place.column + 1;
    row = place.row;
  }
  auto best = std::min_element(cost.begin(), cost.end(),
                               [](const auto& a, const auto& b) { return a.second < b.second; });
  state.pen = best->first;
  state.column = column;
  state.row = row;
  std::size_t bytes = best->second;

  if (after.CursorVisible()) {
    // This move costs the same with every pen, so it can be added after the best one is chosen.
    bytes += MoveBytes(state.column, state.row, after.cursorColumn, after.cursorRow);
    state.column = after.cursorColumn;
    state.row = after.cursorRow;
    if (!state.cursorShown) bytes += 6;  // ESC [ ? 25 h
  } else if (state.cursorShown) {
    bytes += 6;  // ESC [ ? 25 l
  }
  state.cursorShown = after.CursorVisible();
  return bytes;
}

}  // namespace

std::size_t LeastFrameBytes(const ScreenMemoryRecord* before, const ScreenMemoryRecord& after,
                            LeastState& state, FirstFrame first, Palette palette) {
  std::vector<Place> cells;
  std::size_t erase = 0;
  if (before == nullptr && first == FirstFrame::kEraseWithBackground) {
    // Never 0, so `erase` also tells the choice below that the screen was cleared. The erase
    // leaves the cursor where it is, so only the pen becomes known.
    erase = SgrBytes(-1, 0x07, palette) + 4;  // black set, then ESC [ 2 J
    state.pen = 0x07;
  }
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = after.At(column, row);
      const bool draw = before != nullptr ? !LooksAlike(before->At(column, row), cell)
                        : erase != 0      ? !(IsBlank(cell.character) && cell.BackColor() == 0)
                                          : true;
      if (draw) cells.push_back({column, row});
    }
  }
  return erase + DrawCells(after, cells, state, palette);
}
