#include "terminal/frame_scroll.h"

#include "terminal/frame_cells.h"

namespace {

using Row = std::array<ScreenCell, kScreenColumns>;

// Roughly the bytes of bringing a row that shows `shown` to `row` of
// `screen`: each group of changed cells (unchanged ones of a short gap
// drawn again) and a move to it.
int RowCost(const Row& shown, const ScreenMemoryRecord& screen, int row) {
  int cost = 0;
  int lastChanged = -100;
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (LooksAlike(shown[column - 1], screen.At(column, row))) continue;
    cost += column - lastChanged <= 4 ? column - lastChanged : 1 + 4;
    lastChanged = column;
  }
  return cost;
}

// Roughly the bytes of drawing a row onto blanks the terminal shows in its
// own colours: its glyphs, and a few for each run of blanks where they can
// be erased.
int FreshRowCost(const ScreenMemoryRecord& screen, int row, bool erase) {
  int count = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const bool blank = IsBlank(screen.At(column, row).character);
    if (!blank || !erase) {
      ++count;
    } else if (column == 1 || !IsBlank(screen.At(column - 1, row).character)) {
      count += 8;
    }
  }
  return count;
}

// DECSTBM, SU or SD, and the region's reset; SGR 0 before them where the
// line that comes in is to be in the terminal's own colours.
int ScrollBytes(int top, int bottom, bool reset) {
  return (reset ? 4 : 0) + 4 +
         static_cast<int>(std::to_string(top).size() + std::to_string(bottom).size()) + 3 + 3;
}

}  // namespace

RowScroll FindRowScroll(const ScreenCells& shown, const ScreenMemoryRecord& screen, bool erases,
                        const std::optional<std::array<int, 8>>& backgrounds) {
  std::array<int, kScreenRows + 1> same{}, up{}, down{}, own{}, fresh{}, in{};
  for (int row = 1; row <= kScreenRows; ++row) {
    same[row] = RowCost(shown[row - 1], screen, row);
    up[row] = row < kScreenRows ? RowCost(shown[row], screen, row) : 0;
    down[row] = row > 1 ? RowCost(shown[row - 2], screen, row) : 0;
    own[row] = fresh[row] = FreshRowCost(screen, row, erases);
    in[row] = -1;
    for (int back = 0; backgrounds && back < 8; ++back) {
      Row blank;
      blank.fill({' ', static_cast<std::uint8_t>(back << 4)});
      const int cost = (*backgrounds)[static_cast<std::size_t>(back)] + RowCost(blank, screen, row);
      if (in[row] < 0 || cost < fresh[row]) fresh[row] = cost, in[row] = back;
    }
  }
  RowScroll best;
  int bestSaving = 0;
  for (int top = 1; top < kScreenRows; ++top) {
    int sameSum = same[top];
    int upSum = 0;
    int downSum = 0;
    for (int bottom = top + 1; bottom <= kScreenRows; ++bottom) {
      sameSum += same[bottom];
      upSum += up[bottom - 1];  // row bottom - 1 shows what row bottom showed
      downSum += down[bottom];  // row bottom shows what row bottom - 1 showed
      const int savingUp =
          sameSum - (upSum + fresh[bottom]) - ScrollBytes(top, bottom, !backgrounds);
      const int savingDown = sameSum - (downSum + own[top]) - ScrollBytes(top, bottom, true);
      if (savingUp > bestSaving) best = {top, bottom, 1, in[bottom]}, bestSaving = savingUp;
      if (savingDown > bestSaving) best = {top, bottom, -1, -1}, bestSaving = savingDown;
    }
  }
  return best;
}

void AppendRowScroll(const RowScroll& scroll, ScreenCells& cells, std::string& out,
                     std::array<bool, kScreenRows>& redraw) {
  const int comesIn = scroll.comesIn;
  if (comesIn < 0) out += "\x1b[0m";
  out += "\x1b[" + std::to_string(scroll.top) + ';' + std::to_string(scroll.bottom) + 'r';
  out += scroll.by > 0 ? "\x1b[S" : "\x1b[T";
  out += "\x1b[r";
  if (scroll.by > 0) {
    for (int row = scroll.top; row < scroll.bottom; ++row) cells[row - 1] = cells[row];
  } else {
    for (int row = scroll.bottom; row > scroll.top; --row) cells[row - 1] = cells[row - 2];
  }
  const int in = scroll.by > 0 ? scroll.bottom : scroll.top;
  if (comesIn < 0) {
    redraw[in - 1] = true;
  } else {
    cells[in - 1].fill({' ', static_cast<std::uint8_t>(comesIn << 4)});
  }
}
