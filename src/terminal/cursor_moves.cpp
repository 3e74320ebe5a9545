/*
 * Builds the escape bytes that take the cursor from one place to another. MoveToRowThenColumn
 * joins a vertical move to one along the row, for which MoveAlongRow weighs a direct move against
 * tabs from where the cursor stands and tabs after a carriage return. Positions count from 1, and
 * equal ones give no bytes.
 */
#include "terminal/cursor_moves.h"

namespace {

constexpr int kTabWidth = 8;

// Tabs from `from` to the last stop not beyond `to`, then the rest; none
// when no stop lies between.
std::string ByTabs(int from, int to) {
  std::string move;
  int at = from;
  // The next stop after `at`: 1 to 8 give 9, and 9 gives 17.
  while ((at - 1) / kTabWidth * kTabWidth + kTabWidth + 1 <= to) {
    at = (at - 1) / kTabWidth * kTabWidth + kTabWidth + 1;
    move += '\t';
  }
  if (move.empty()) return {};
  if (at < to) move += RelativeMove(to - at, 'C');
  return move;
}

}  // namespace

std::string AbsoluteMove(int column, int row) {
  if (column == 1 && row == 1) return "\x1b[H";
  std::string move = "\x1b[" + std::to_string(row);
  if (column != 1) move += ';' + std::to_string(column);
  return move + 'H';
}

std::string RelativeMove(int count, char final) {
  std::string move = "\x1b[";
  if (count != 1) move += std::to_string(count);
  return move + final;
}

std::string MoveAlongRow(int from, int to, bool tabs) {
  if (to == from) return {};
  if (to == 1) return "\r";
  std::string best = to > from        ? RelativeMove(to - from, 'C')
                     : from - to == 1 ? std::string("\b")
                                      : RelativeMove(from - to, 'D');
  if (!tabs) return best;
  const auto consider = [&best](std::string candidate) {
    // An empty candidate means no tab stop was reached, not a free move; on a tie the earlier
    // choice stays.
    if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
  };
  if (to > from) consider(ByTabs(from, to));
  // From 60 to 9 this gives CR and one tab, two bytes against five for ESC [ 51 D.
  const std::string fromStart = ByTabs(1, to);
  if (!fromStart.empty()) consider("\r" + fromStart);
  return best;
}

std::string MoveDownOrUp(int from, int to) {
  if (to == from) return {};
  if (to == from + 1) return "\n";
  return to > from ? RelativeMove(to - from, 'B') : RelativeMove(from - to, 'A');
}

std::string MoveToRowThenColumn(std::string prefix, int fromColumn, int fromRow, int column,
                                int row, bool tabs) {
  prefix += MoveDownOrUp(fromRow, row);
  prefix += MoveAlongRow(fromColumn, column, tabs);
  return prefix;
}
