#include "terminal/frame_scroll.h"

#include "terminal/frame_cells.h"

namespace {

using Row = std::array<ScreenCell, kScreenColumns>;

int Differences(const Row& shown, const ScreenMemoryRecord& screen, int row) {
  int count = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    if (!LooksAlike(shown[column - 1], screen.At(column, row))) ++count;
  }
  return count;
}

// Roughly the bytes of drawing a row onto blanks: its glyphs, and a few for
// each run of blanks where they can be erased.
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

// SGR 0, DECSTBM, SU or SD, and the region's reset.
int ScrollBytes(int top, int bottom) {
  return 4 + 4 + static_cast<int>(std::to_string(top).size() + std::to_string(bottom).size()) + 3 +
         3;
}

}  // namespace

RowScroll FindRowScroll(const ScreenCells& shown, const ScreenMemoryRecord& screen, bool erases) {
  std::array<int, kScreenRows + 1> same{}, up{}, down{}, fresh{};
  for (int row = 1; row <= kScreenRows; ++row) {
    same[row] = Differences(shown[row - 1], screen, row);
    up[row] = row < kScreenRows ? Differences(shown[row], screen, row) : 0;
    down[row] = row > 1 ? Differences(shown[row - 2], screen, row) : 0;
    fresh[row] = FreshRowCost(screen, row, erases);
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
      const int cost = ScrollBytes(top, bottom);
      const int savingUp = sameSum - (upSum + fresh[bottom]) - cost;
      const int savingDown = sameSum - (downSum + fresh[top]) - cost;
      if (savingUp > bestSaving) best = {top, bottom, 1}, bestSaving = savingUp;
      if (savingDown > bestSaving) best = {top, bottom, -1}, bestSaving = savingDown;
    }
  }
  return best;
}

void AppendRowScroll(const RowScroll& scroll, ScreenCells& cells, std::string& out,
                     std::array<bool, kScreenRows>& redraw) {
  out += "\x1b[0m\x1b[" + std::to_string(scroll.top) + ';' + std::to_string(scroll.bottom) + 'r';
  out += scroll.by > 0 ? "\x1b[S" : "\x1b[T";
  out += "\x1b[r";
  if (scroll.by > 0) {
    for (int row = scroll.top; row < scroll.bottom; ++row) cells[row - 1] = cells[row];
    redraw[scroll.bottom - 1] = true;
  } else {
    for (int row = scroll.bottom; row > scroll.top; --row) cells[row - 1] = cells[row - 2];
    redraw[scroll.top - 1] = true;
  }
}
