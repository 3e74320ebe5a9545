#include "terminal/frame_clear.h"

#include "terminal/frame_cells.h"

#include <array>

namespace {

// What a run of blanks costs to draw in its own background where it is not
// erased: the background's change there and back, and a glyph and a repeat.
constexpr int kRunBytes = 12;

// The most the erase of the rows costs: an erase of 80 cells and a line
// feed for each row.
constexpr int kEraseBytes = 6 * kScreenRows;

}  // namespace

std::optional<std::uint8_t> RepaintErasePen(const ScreenMemoryRecord& screen) {
  std::array<int, 8> runs{};
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      const ScreenCell& cell = screen.At(column, row);
      if (!IsBlank(cell.character)) continue;
      const bool starts = column == 1 || !IsBlank(screen.At(column - 1, row).character) ||
                          screen.At(column - 1, row).BackColor() != cell.BackColor();
      if (starts) ++runs[static_cast<std::size_t>(cell.BackColor())];
    }
  }
  int back = 0;
  for (int b = 1; b < 8; ++b) {
    if (runs[static_cast<std::size_t>(b)] > runs[static_cast<std::size_t>(back)]) back = b;
  }
  if (runs[static_cast<std::size_t>(back)] * kRunBytes <= kEraseBytes) return std::nullopt;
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
