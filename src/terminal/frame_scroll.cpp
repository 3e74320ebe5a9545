#include "terminal/frame_scroll.h"

#include "terminal/frame_cells.h"

namespace {

using Row = std::array<ScreenCell, kScreenColumns>;

// Roughly the bytes of bringing a row that shows `shown` to `row` of
// `screen`: each group of changed cells (unchanged ones of a short gap
// drawn again) and a move to it.
int RowCost(const Row& shown, const ScreenMemoryRecord& screen, int row) {
  if (shown == screen.cells[static_cast<std::size_t>(row - 1)]) return 0;  // the most rows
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

// RowCost of `row` over blanks of each PC background: a pass for each
// background its blanks have; over any other every cell is drawn.
std::array<int, 8> BlankRowCosts(const ScreenMemoryRecord& screen, int row) {
  unsigned present = 0;
  for (int column = 1; column <= kScreenColumns; ++column) {
    const ScreenCell& cell = screen.At(column, row);
    if (IsBlank(cell.character)) present |= 1u << cell.BackColor();
  }
  std::array<int, 8> cost{};
  cost.fill(5 + (kScreenColumns - 1));  // one group of every cell
  for (int back = 0; back < 8; ++back) {
    if ((present & (1u << back)) == 0) continue;
    Row blank;
    blank.fill({' ', static_cast<std::uint8_t>(back << 4)});
    cost[static_cast<std::size_t>(back)] = RowCost(blank, screen, row);
  }
  return cost;
}

// The least a scroll costs: DECSTBM of one-digit rows, SU, the reset.
constexpr int kLeastScrollBytes = 4 + 2 + 3 + 3;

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
  int changed = 0;
  for (int row = 1; row <= kScreenRows; ++row)
    changed += same[row] = RowCost(shown[row - 1], screen, row);
  // Few changes: no scroll can save more than it costs.
  if (changed <= kLeastScrollBytes) return {};
  const auto shifted = [&](int row) {
    up[row] = row < kScreenRows ? RowCost(shown[row], screen, row) : same[row];
    down[row] = row > 1 ? RowCost(shown[row - 2], screen, row) : same[row];
  };
  // Nor where no changed row shows what a row beside it showed.
  bool moved = false;
  for (int row = 1; row <= kScreenRows; ++row) {
    if (same[row] == 0) continue;
    shifted(row);
    moved = moved || up[row] < same[row] || down[row] < same[row];
  }
  if (!moved) return {};
  for (int row = 1; row <= kScreenRows; ++row) {
    if (same[row] == 0) shifted(row);
    own[row] = fresh[row] = FreshRowCost(screen, row, erases);
    in[row] = -1;
    if (!backgrounds) continue;
    const std::array<int, 8> blank = BlankRowCosts(screen, row);
    for (std::size_t back = 0; back < 8; ++back) {
      const int cost = (*backgrounds)[back] + blank[back];
      if (in[row] < 0 || cost < fresh[row]) fresh[row] = cost, in[row] = static_cast<int>(back);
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
