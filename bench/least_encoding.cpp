#include "least_encoding.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <tuple>
#include <vector>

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

// Two cells one glyph draws: blanks alike, others the same character.
bool SameGlyph(const ScreenCell& a, const ScreenCell& b) {
  return IsBlank(a.character) ? IsBlank(b.character) : a.character == b.character;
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

// CSI [count] final, the count left out where it is 1.
std::size_t Relative(int count) {
  return 3 + (count == 1 ? 0 : Digits(count));
}

std::size_t Absolute(int column, int row) {
  if (column == 1 && row == 1) return 3;
  // Column 1 is left out: row 12 costs 5 bytes at column 1 and 8 at column 40.
  return 3 + Digits(row) + (column == 1 ? 0 : 1 + Digits(column));
}

// Tabs from `from` to the last stop (every 8 columns) not beyond `to`, then
// a relative move; never when no stop lies between.
std::size_t TabBytes(int from, int to) {
  std::size_t tabs = 0;
  int at = from;
  while ((at - 1) / 8 * 8 + 9 <= to) at = (at - 1) / 8 * 8 + 9, ++tabs;
  if (tabs == 0) return kNever;
  return tabs + (at < to ? Relative(to - at) : 0);
}

// The cheapest move that does not depend on the colours set.
std::size_t MoveBytes(int fromColumn, int fromRow, int column, int row, bool tabs) {
  if (fromColumn == 0 || fromRow == 0) return Absolute(column, row);
  if (fromColumn == column && fromRow == row) return 0;
  if (fromColumn > kScreenColumns && column == 1 && row == fromRow + 1) return 0;  // autowrap
  const int from = std::min(fromColumn, kScreenColumns);
  std::size_t horizontal = 0;
  if (column == 1 && from != 1) {
    horizontal = 1;  // CR
  } else if (column > from) {
    horizontal = Relative(column - from);
    if (tabs) horizontal = std::min({horizontal, TabBytes(from, column), 1 + TabBytes(1, column)});
  } else if (column < from) {
    horizontal = from - column == 1 ? 1 : Relative(from - column);  // BS or CUB
    if (tabs) horizontal = std::min(horizontal, 1 + TabBytes(1, column));
  }
  std::size_t vertical = 0;
  if (row == fromRow + 1) {
    vertical = 1;  // LF: straight down in raw mode
  } else if (row != fromRow) {
    vertical = Relative(std::abs(row - fromRow));
  }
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

using Key = std::tuple<int, int, int>;  // pen, column, row
using States = std::map<Key, std::size_t>;

void Offer(States& states, const Key& key, std::size_t cost) {
  auto [slot, fresh] = states.emplace(key, cost);
  if (!fresh) slot->second = std::min(slot->second, cost);
}

// Every pen that may be set: a blank may be drawn with any text colour, so
// every text colour in use goes with every background in use.
std::vector<int> PensOf(const ScreenMemoryRecord& after, const std::vector<Place>& cells, int pen) {
  std::vector<int> attributes;
  if (pen >= 0) attributes.push_back(pen);
  for (const Place& place : cells)
    attributes.push_back(after.At(place.column, place.row).attribute);
  std::sort(attributes.begin(), attributes.end());
  attributes.erase(std::unique(attributes.begin(), attributes.end()), attributes.end());
  std::vector<int> pens;
  for (int text : attributes) {
    for (int back : attributes) pens.push_back((text & 0x8F) | (back & 0x70));
  }
  std::sort(pens.begin(), pens.end());
  pens.erase(std::unique(pens.begin(), pens.end()), pens.end());
  return pens;
}

// From cell i with `pen` set and the cursor on it: one glyph, a glyph and a
// repeat, an erase of blanks, or an erase to the end of the row.
void OfferRuns(const ScreenMemoryRecord& after, const std::vector<Place>& cells, std::size_t i,
               int pen, std::size_t cost, const FrameOperations& operations,
               std::vector<States>& states) {
  static const GlyphTable glyphs = Utf8Glyphs();
  const auto [column, row] = cells[i];
  const ScreenCell& first = after.At(column, row);
  const std::size_t glyph = glyphs[first.character].length;
  Offer(states[i + 1], {pen, column + 1, row}, cost + glyph);
  const bool blank = IsBlank(first.character);
  // rep as ncurses sends it: ASCII glyphs alone.
  const bool repeat = operations.repeat && glyph == 1 &&
                      static_cast<unsigned char>(glyphs[first.character].view()[0]) < 0x80;
  std::size_t j = i;
  for (int c = column + 1; repeat || (operations.eraseCharacters && blank); ++c) {
    if (c > kScreenColumns) {
      if (operations.eraseCharacters && blank) Offer(states[j + 1], {pen, column, row}, cost + 3);
      break;
    }
    const ScreenCell& next = after.At(c, row);
    if (!Draws(pen, next) || !SameGlyph(first, next)) break;
    if (j + 1 < cells.size() && cells[j + 1].row == row && cells[j + 1].column == c) {
      ++j;
      const int count = c - column;
      if (repeat) {
        Offer(states[j + 1], {pen, c + 1, row}, cost + glyph + Relative(count));
      }
      if (operations.eraseCharacters && blank) {
        Offer(states[j + 1], {pen, column, row}, cost + Relative(count + 1));
      }
    }
  }
}

std::size_t DrawCells(const ScreenMemoryRecord& after, const std::vector<Place>& cells,
                      LeastState& state, const FrameOperations& operations, Palette palette) {
  static const GlyphTable glyphs = Utf8Glyphs();
  const std::vector<int> pens = PensOf(after, cells, state.pen);
  std::vector<States> states(cells.size() + 1);
  states[0][{state.pen, state.column, state.row}] = 0;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const auto [column, row] = cells[i];
    const ScreenCell& cell = after.At(column, row);
    for (int to : pens) {
      if (!Draws(to, cell)) continue;
      std::size_t best = kNever;
      for (const auto& [key, sofar] : states[i]) {
        const auto [pen, fromColumn, fromRow] = key;
        const std::size_t move =
            std::min(MoveBytes(fromColumn, fromRow, column, row, operations.tabs),
                     GapBytes(after, glyphs, pen, fromColumn, fromRow, column, row));
        best = std::min(best, sofar + move + SgrBytes(pen, to, palette));
      }
      if (best < kNever) OfferRuns(after, cells, i, to, best, operations, states);
    }
    states[i].clear();
  }
  const States& last = states.back();
  auto end = std::min_element(last.begin(), last.end(),
                              [](const auto& a, const auto& b) { return a.second < b.second; });
  std::size_t bytes = end->second;
  std::tie(state.pen, state.column, state.row) = end->first;
  if (after.CursorVisible()) {
    bytes +=
        MoveBytes(state.column, state.row, after.cursorColumn, after.cursorRow, operations.tabs);
    state.column = after.cursorColumn;
    state.row = after.cursorRow;
    if (!state.cursorShown) bytes += 6;  // ESC [ ? 25 h
  } else if (state.cursorShown) {
    bytes += 6;  // ESC [ ? 25 l
  }
  state.cursorShown = after.CursorVisible();
  return bytes;
}

// What a terminal that does not erase in the background shows on a line
// that came in: blanks in its own colours, which draw no cell of the screen.
const ScreenCell kOwnColours{' ', 0};

// The cells to draw where the terminal shows `shown` (a null cell: blank in
// any background).
std::vector<Place> ToDraw(const std::vector<const ScreenCell*>& shown,
                          const ScreenMemoryRecord& after) {
  std::vector<Place> cells;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = after.At(column, row);
      const ScreenCell* was =
          shown[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
      const bool same = was == nullptr        ? IsBlank(cell.character)
                        : was == &kOwnColours ? false
                                              : LooksAlike(*was, cell);
      if (!same) cells.push_back({column, row});
    }
  }
  return cells;
}

std::vector<const ScreenCell*> Shown(const ScreenMemoryRecord& before) {
  std::vector<const ScreenCell*> shown;
  for (const auto& row : before.cells) {
    for (const ScreenCell& cell : row) shown.push_back(&cell);
  }
  return shown;
}

// A blank of each PC background.
const std::array<ScreenCell, 8> kBlanks = {{{' ', 0x00},
                                            {' ', 0x10},
                                            {' ', 0x20},
                                            {' ', 0x30},
                                            {' ', 0x40},
                                            {' ', 0x50},
                                            {' ', 0x60},
                                            {' ', 0x70}}};

// What `before` shows after its rows top..bottom scrolled by one line, the
// line that comes in blank in `back` (a terminal that erases in the
// background gives it the pen's), in any background with `back` -1, in the
// terminal's own colours with -2.
std::vector<const ScreenCell*> Scrolled(const ScreenMemoryRecord& before, int top, int bottom,
                                        int by, int back = -1) {
  std::vector<const ScreenCell*> shown = Shown(before);
  const auto at = [&shown](int column, int row) -> const ScreenCell*& {
    return shown[static_cast<std::size_t>((row - 1) * kScreenColumns + column - 1)];
  };
  for (int column = 1; column <= kScreenColumns; ++column) {
    for (int row = top; row <= bottom; ++row) {
      const int from = row + by;
      const ScreenCell* in = back == -1 ? nullptr
                             : back < 0 ? &kOwnColours
                                        : &kBlanks[static_cast<std::size_t>(back)];
      at(column, row) = from >= top && from <= bottom ? &before.At(column, from) : in;
    }
  }
  return shown;
}

// The least of drawing on what `before` shows and on each scroll of a block
// of its rows: every block that leaves fewer cells to draw where few change,
// the eight that leave fewest otherwise.
std::size_t LeastAfter(const ScreenMemoryRecord& before, const ScreenMemoryRecord& after,
                       LeastState& state, const FrameOperations& operations, Palette palette) {
  const std::vector<Place> plain = ToDraw(Shown(before), after);
  LeastState end = state;
  std::size_t least = DrawCells(after, plain, end, operations, palette);
  if (!operations.scrollRegion) {
    state = end;
    return least;
  }
  struct Candidate {
    std::size_t cells;
    int top, bottom, by;
  };
  std::vector<Candidate> candidates;
  for (int top = 1; top < kScreenRows; ++top) {
    for (int bottom = top + 1; bottom <= kScreenRows; ++bottom) {
      for (const int by : {1, -1}) {
        const std::size_t cells = ToDraw(Scrolled(before, top, bottom, by), after).size();
        if (cells < plain.size()) candidates.push_back({cells, top, bottom, by});
      }
    }
  }
  std::sort(candidates.begin(), candidates.end(),
            [](const Candidate& a, const Candidate& b) { return a.cells < b.cells; });
  if (plain.size() >= 400 && candidates.size() > 8) candidates.resize(8);
  for (const Candidate& c : candidates) {
    // The pen's background for the line that comes in, then DECSTBM, SU or
    // SD and the region's reset; the cursor at the top left.
    for (int back = operations.eraseCharacters ? 0 : -2; back < 8; ++back) {
      if (back == -1) continue;
      if (back >= 0 && !operations.eraseCharacters) break;
      LeastState scrolled = state;
      if (back >= 0) {
        scrolled.pen = state.pen < 0 ? (0x07 | back << 4) : ((state.pen & 0x8F) | back << 4);
      }
      scrolled.column = 1;
      scrolled.row = 1;
      const std::size_t scroll =
          SgrBytes(state.pen, scrolled.pen, palette) + 4 + Digits(c.top) + Digits(c.bottom) + 3 + 3;
      const std::size_t bytes =
          scroll + DrawCells(after, ToDraw(Scrolled(before, c.top, c.bottom, c.by, back), after),
                             scrolled, operations, palette);
      if (bytes < least) least = bytes, end = scrolled;
    }
  }
  state = end;
  return least;
}

// From nothing: every cell drawn, or, where the terminal erases in the
// background colour, a background set and the screen erased with it.
std::size_t LeastFirst(const ScreenMemoryRecord& after, LeastState& state,
                       const FrameOperations& operations, Palette palette) {
  std::vector<Place> every;
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) every.push_back({column, row});
  }
  LeastState end = state;
  std::size_t least = DrawCells(after, every, end, operations, palette);
  if (!operations.eraseCharacters) {
    state = end;
    return least;
  }
  for (int back = 0; back < 8; ++back) {
    const int pen = 0x07 | back << 4;
    std::vector<Place> cells;
    for (const Place& place : every) {
      const ScreenCell& cell = after.At(place.column, place.row);
      if (!(IsBlank(cell.character) && cell.BackColor() == back)) cells.push_back(place);
    }
    LeastState erased = state;
    erased.pen = pen;
    const std::size_t bytes =
        SgrBytes(-1, pen, palette) + 4 + DrawCells(after, cells, erased, operations, palette);
    if (bytes < least) least = bytes, end = erased;  // ESC [ 2 J
  }
  state = end;
  return least;
}

}  // namespace

std::size_t LeastFrameBytes(const ScreenMemoryRecord* before, const ScreenMemoryRecord& after,
                            LeastState& state, const FrameOperations& operations, Palette palette) {
  if (before == nullptr) return LeastFirst(after, state, operations, palette);
  return LeastAfter(*before, after, state, operations, palette);
}
