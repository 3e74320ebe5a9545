#include "terminal/frame_clear.h"

#include "terminal/frame_cells.h"

#include <algorithm>
#include <array>

namespace {

// Roughly what a run of `length` blanks costs to draw where it is not
// erased, less the move over it where it is: a blank and a repeat, and a
// change of the background where the cell before has another.
int RunSaving(int length, bool newBackground) {
  const int draw = std::min(length, 6) + (newBackground ? 10 : 0);
  return std::max(0, draw - 4);
}

// The most the erase of the rows costs: an erase of 80 cells and a line
// feed for each row.
constexpr int kEraseBytes = 6 * kScreenRows;

}  // namespace

std::optional<std::uint8_t> RepaintErasePen(const ScreenMemoryRecord& screen) {
  std::array<int, 8> saving{};
  int before = -1;  // the background of the cell before, -1 none yet
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns;) {
      const ScreenCell& cell = screen.At(column, row);
      if (!IsBlank(cell.character)) {
        before = cell.BackColor(), ++column;
        continue;
      }
      int end = column;
      while (end < kScreenColumns && IsBlank(screen.At(end + 1, row).character) &&
             screen.At(end + 1, row).BackColor() == cell.BackColor()) {
        ++end;
      }
      saving[static_cast<std::size_t>(cell.BackColor())] +=
          RunSaving(end - column + 1, before != cell.BackColor());
      before = cell.BackColor();
      column = end + 1;
    }
  }
  const auto best = std::max_element(saving.begin(), saving.end());
  if (*best <= kEraseBytes) return std::nullopt;
  const int back = static_cast<int>(best - saving.begin());
  for (const auto& line : screen.cells) {
    for (const ScreenCell& cell : line) {
      if (!IsBlank(cell.character) && cell.BackColor() == back) return cell.attribute;
    }
  }
  return static_cast<std::uint8_t>(back << 4 | 0x07);
}

std::string EraseScreenRows(int columns, int rows, int& column, int& row) {
  if (columns == kScreenColumns && rows == kScreenRows) {
    column = 1, row = 1;
    return "\x1b[2J";
  }
  if (columns == kScreenColumns) {
    // From the top left to the screen's last cell: the rows below keep the
    // terminal's own colours.
    column = kScreenColumns, row = kScreenRows;
    return "\x1b[" + std::to_string(kScreenRows) + ';' + std::to_string(kScreenColumns) +
           "H\x1b[1J";
  }
  // Wider or not known: each row's 80 cells alone.
  std::string out;
  for (int r = 1; r <= kScreenRows; ++r) {
    out += "\x1b[80X";
    if (r < kScreenRows) out += '\n';
  }
  column = 1, row = kScreenRows;
  return out;
}
