/*
 * Plays a program's terminal output onto a grid of cells and answers what stands in each. Play
 * splits the bytes: glyphs go to Put, CSI sequences to Control, which passes colours to Select and
 * moves of cells to Erase and Scroll. The cursor, colours, character sets and the pending wrap
 * persist between calls, so output can come in pieces, but a sequence cut between two calls is not
 * joined again. Sequences with no meaning here are mostly collected in unknown_ instead of
 * stopping the play. The static colour functions turn the stored indices into PC colours for
 * comparing.
 */
#include "support/vt_screen.h"

#include <algorithm>
#include <cstdlib>

#include "console/cp437.h"

namespace {

// A missing number counts as 0: "5;;7" gives 5, 0, 7, and an empty text gives a single 0. The
// result is therefore never empty, so callers may read its first element unchecked.
std::vector<int> Numbers(std::string_view params) {
  std::vector<int> numbers;
  std::size_t start = 0;
  while (start <= params.size()) {
    const std::size_t end = std::min(params.find(';', start), params.size());
    numbers.push_back(std::atoi(std::string(params.substr(start, end - start)).c_str()));
    start = end + 1;
  }
  return numbers;
}

}  // namespace

VtScreen::VtScreen(int columns, int rows, bool ambiguousWide)
    : columns_(columns),
      rows_(rows),
      ambiguousWide_(ambiguousWide),
      cells_(static_cast<std::size_t>(columns * rows)) {}

// Rows lie one after another, so on 80 columns, column 3 of row 2 is element 82. Nothing is
// checked here: both must lie within the grid.
const VtCell& VtScreen::At(int column, int row) const {
  return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

// ANSI has red in bit 0 and blue in bit 2, the PC the other way round, so these two bits swap
// while green and the bright bit stay: 1 becomes 4, 3 becomes 6, 9 becomes 12.
int VtScreen::PcColour(int index) {
  if (index < 0) return -1;
  if (index < 16) {
    const int low = index & 7;
    return (index & 8) | ((low & 1) << 2) | (low & 2) | ((low & 4) >> 2);
  }
  const std::uint32_t shown = CubeRgb(index);
  for (int pc = 0; pc < 16; ++pc) {
    const std::uint32_t vga = VgaRgb(pc);
    bool near = true;
    for (const int shift : {16, 8, 0}) {
      // Index 130 shows AF5F00, which is 5, 10 and 0 away from brown's AA5500, so it just passes
      // as 6. VGA colours differ by at least 0x55 in some channel, so no index can match two.
      near = near && std::abs(static_cast<int>((shown >> shift) & 0xFF) -
                              static_cast<int>((vga >> shift) & 0xFF)) <= 10;
    }
    if (near) return pc;
  }
  return -2;
}

// Two thirds of full for a colour's bits, a third more for the bright ones;
// brown is dark yellow with its green halved.
std::uint32_t VtScreen::VgaRgb(int pc) {
  const std::uint32_t bright = (pc & 8) != 0 ? 0x55 : 0;
  const std::uint32_t red = ((pc & 4) != 0 ? 0xAA : 0) + bright;
  // Just 6 is halved; 14 keeps its full green and gives FFFF55.
  const std::uint32_t green = pc == 6 ? 0x55 : ((pc & 2) != 0 ? 0xAA : 0) + bright;
  const std::uint32_t blue = ((pc & 1) != 0 ? 0xAA : 0) + bright;
  return red << 16 | green << 8 | blue;
}

// The 6x6x6 cube from 16 (levels 0, 95, 135, ..., 255), then 24 greys from 8 by 10.
std::uint32_t VtScreen::CubeRgb(int index) {
  if (index >= 232) {
    const auto grey = static_cast<std::uint32_t>(8 + 10 * (index - 232));
    return grey << 16 | grey << 8 | grey;
  }
  const auto level = [](int step) {
    return static_cast<std::uint32_t>(step == 0 ? 0 : 55 + 40 * step);
  };
  // The offset is a three-digit number in base 6, red first: 196 - 16 = 180 has the digits 5, 0, 0
  // and shows FF0000.
  const int cube = index - 16;
  return level(cube / 36) << 16 | level(cube / 6 % 6) << 8 | level(cube % 6);
}

void VtScreen::Play(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size();) {
    const char c = bytes[i];
    const bool hadLast = hasLast_;  // only a glyph or a repeat keeps it
    hasLast_ = false;
    if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == '[') {
      // Parameters run up to the first byte from 0x40 to 0x7E, which names the operation.
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end >= bytes.size()) return;
      // Set before the call, because Control reads it to decide whether there is a glyph to
      // repeat.
      hasLast_ = hadLast && bytes[end] == 'b';
      Control(bytes.substr(i + 2, end - i - 2), bytes[end]);
      i = end + 1;
    } else if (c == '\x1b' && i + 2 < bytes.size() &&
               (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
      (bytes[i + 1] == '(' ? g0_ : g1_) = bytes[i + 2];
      i += 3;
    } else if (c == '\x1b' && i + 1 < bytes.size() &&
               (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
      if (bytes[i + 1] == '7') {
        saved_ = {column_, row_, fore_, back_, bold_, blink_, reverse_, g0_, g1_, shifted_};
      } else {
        // The pending wrap is not among the saved values, so a restore drops it.
        column_ = saved_.column, row_ = saved_.row, wrapPending_ = false;
        fore_ = saved_.fore, back_ = saved_.back, bold_ = saved_.bold, blink_ = saved_.blink;
        reverse_ = saved_.reverse, g0_ = saved_.g0, g1_ = saved_.g1, shifted_ = saved_.shifted;
      }
      i += 2;
    } else if (c == '\x1b' && i + 1 < bytes.size() && bytes[i + 1] == ']') {
      // An operating system command (a colour query): nothing drawn, up to
      // its BEL or ESC \.
      std::size_t end = i + 2;
      while (end < bytes.size() && bytes[end] != '\a' && bytes[end] != '\x1b') ++end;
      if (end >= bytes.size()) return;
      i = bytes[end] == '\a' ? end + 1 : end + 2;
    } else if (c == '\x1b') {
      if (i + 1 >= bytes.size()) {
        unknown_.push_back("ESC at the end");
        return;
      }
      unknown_.push_back("ESC " + std::string(1, bytes[i + 1]));
      i += 2;
    } else if (c == '\r') {
      column_ = 1, wrapPending_ = false, ++i;
    } else if (c == '\n') {
      // The column stays, and on the last row the cursor stays too, without scrolling the grid.
      row_ = std::min(row_ + 1, rows_), wrapPending_ = false, ++i;
    } else if (c == '\t') {
      // From column 1 to 9, from 9 to 17, but no further than the last column.
      column_ = std::min((column_ - 1) / 8 * 8 + 9, columns_), wrapPending_ = false, ++i;
    } else if (c == '\b') {
      column_ = std::max(column_ - 1, 1), wrapPending_ = false, ++i;
    } else if (c == '\a') {
      ++bells_, ++i;
    } else if (c == '\x0e' || c == '\x0f') {
      shifted_ = c == '\x0e', ++i;
    } else {
      std::size_t next = i;
      const char32_t glyph = cp437::DecodeUtf8(bytes, next);
      Put(glyph);
      hasLast_ = true, last_ = glyph;
      const bool braille = glyph >= U'\u2800' && glyph <= U'\u28FF';
      // The blank goes through Put as well, so it takes the current colours and moves the cursor
      // on.
      if (ambiguousWide_ && glyph >= 0x80 && !braille) Put(U' ');
      i = next;
    }
  }
}

// A glyph in the last column leaves the cursor there and only notes the wrap; the next glyph
// carries it out first. A row filled to its end and followed by a carriage return thus stays on
// the same row.
void VtScreen::Put(char32_t glyph) {
  if (wrapPending_) {
    column_ = 1;
    row_ = std::min(row_ + 1, rows_);
    wrapPending_ = false;
  }
  VtCell& cell = cells_[static_cast<std::size_t>((row_ - 1) * columns_ + column_ - 1)];
  cell.glyph = glyph;
  // Bold is folded in here and not in Select, so "1;31" and "31;1" both give 9. The default colour
  // and indices from 8 up stay as they are.
  cell.fore = fore_ >= 0 && fore_ < 8 && bold_ ? fore_ + 8 : fore_;
  cell.back = back_;
  cell.blink = blink_;
  cell.reverse = reverse_;
  cell.lineDrawing = (shifted_ ? g1_ : g0_) == '0';
  if (column_ < columns_) {
    ++column_;
  } else {
    wrapPending_ = true;
  }
}

void VtScreen::Control(std::string_view params, char final) {
  wrapPending_ = false;
  if (!params.empty() && params[0] == '?') {
    // Other private modes are passed over without a note in unknown_.
    if (params == "?25") cursorShown_ = final == 'h';
    return;
  }
  const std::vector<int> n = Numbers(params);
  // A missing or zero count means 1 for moves and repeats. J, K and m look at the parameters
  // themselves, as 0 has its own meaning there.
  const int first = params.empty() || n[0] == 0 ? 1 : n[0];
  switch (final) {
    case 'H':
      row_ = std::clamp(first, 1, rows_);
      column_ = std::clamp(n.size() > 1 && n[1] > 0 ? n[1] : 1, 1, columns_);
      break;
    case 'A':
      row_ = std::max(row_ - first, 1);
      break;
    case 'B':
      row_ = std::min(row_ + first, rows_);
      break;
    case 'C':
      column_ = std::min(column_ + first, columns_);
      break;
    case 'D':
      column_ = std::max(column_ - first, 1);
      break;
    case 'J': {
      const VtCell blank{U' ', -1, back_, false, false, false};
      const auto cursor = cells_.begin() + (row_ - 1) * columns_ + column_ - 1;
      if (params == "2") {
        std::fill(cells_.begin(), cells_.end(), blank);
      } else if (params == "1") {
        std::fill(cells_.begin(), cursor + 1, blank);  // the cursor's cell too
      } else if (params.empty() || params == "0") {
        std::fill(cursor, cells_.end(), blank);
      } else {
        unknown_.push_back("CSI " + std::string(params) + final);
      }
      break;
    }
    case 'K':
      if (params.empty() || params == "0") {
        const auto start = cells_.begin() + (row_ - 1) * columns_ + column_ - 1;
        std::fill(start, cells_.begin() + row_ * columns_,
                  VtCell{U' ', -1, back_, false, false, false});
      } else {
        unknown_.push_back("CSI " + std::string(params) + final);
      }
      break;
    case 'X':
      Erase(column_, first);
      break;
    case 'b':
      if (!hasLast_) unknown_.push_back("CSI b without a glyph just before");
      for (int k = 0; hasLast_ && k < first; ++k) Put(last_);
      break;
    case 'r':
      top_ = std::clamp(first, 1, rows_);
      // A bottom above the top is raised to it, so Scroll finds at least one row in the region.
      bottom_ = n.size() > 1 && n[1] > 0 ? std::clamp(n[1], top_, rows_) : 0;
      row_ = 1, column_ = 1;
      break;
    case 'S':
      Scroll(first);
      break;
    case 'T':
      Scroll(-first);
      break;
    case 'm':
      Select(params);
      break;
    case 't':  // window operations (xterm's title stack around smcup): nothing shows
    case 'n':  // questions (the cursor's position, the device attributes): nothing shows
    case 'c':
      break;
    default:
      unknown_.push_back("CSI " + std::string(params) + final);
  }
}

void VtScreen::Erase(int from, int count) {
  const auto start = cells_.begin() + (row_ - 1) * columns_ + from - 1;
  // The count is cut at the row's end: 10 cells from column 78 of 80 clear 78 to 80, never the
  // next row.
  const int end = std::min(from - 1 + count, columns_);
  std::fill(start, cells_.begin() + (row_ - 1) * columns_ + end,
            VtCell{U' ', -1, back_, false, false, false});
}

void VtScreen::Scroll(int lines) {
  const int bottom = bottom_ == 0 ? rows_ : bottom_;
  const auto row = [this](int r) { return cells_.begin() + (r - 1) * columns_; };
  // One line per turn, so a count beyond the region's height just leaves it blank. With rows 2 to
  // 4 as the region, one line up moves 3 and 4 to 2 and 3 and blanks 4.
  for (int k = 0; k < std::abs(lines); ++k) {
    if (lines > 0) {
      std::copy(row(top_ + 1), row(bottom + 1), row(top_));
      std::fill(row(bottom), row(bottom + 1), VtCell{U' ', -1, back_, false, false, false});
    } else {
      // Copied from the bottom, since the ranges overlap: going forward would spread the top row
      // over the whole region.
      std::copy_backward(row(top_), row(bottom), row(bottom + 1));
      std::fill(row(top_), row(top_ + 1), VtCell{});
    }
  }
}

void VtScreen::Select(std::string_view params) {
  // Without parameters this is a single 0, so a bare CSI m resets everything.
  const std::vector<int> codes = Numbers(params);
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const int code = codes[i];
    if (code == 0)
      fore_ = -1, back_ = -1, bold_ = false, blink_ = false, reverse_ = false;
    else if (code == 1)
      bold_ = true;
    else if (code == 22)
      bold_ = false;
    else if (code == 5)
      blink_ = true;
    else if (code == 25)
      blink_ = false;
    else if (code == 7 || code == 27)
      reverse_ = code == 7;
    else if (code >= 30 && code <= 37)
      fore_ = code - 30;
    else if (code >= 90 && code <= 97)
      fore_ = code - 90 + 8;
    else if (code >= 40 && code <= 47)
      back_ = code - 40;
    else if (code == 39)
      fore_ = -1;
    else if (code == 49)
      back_ = -1;
    else if ((code == 38 || code == 48) && i + 2 < codes.size() && codes[i + 1] == 5) {
      (code == 38 ? fore_ : back_) = codes[i + 2];  // 256 colours, as tmux reports some
      // Steps over the 5 and the index, which would otherwise be read as codes of their own, the 5
      // as blink.
      i += 2;
    } else {
      unknown_.push_back("SGR " + std::to_string(code));
    }
  }
}
