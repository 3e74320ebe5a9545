#include "support/screen_text.h"

#include "console/cp437.h"
#include "console/screen_memory.h"

namespace {
void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}
}  // namespace

std::string ScreenText(int row, int first, int last) {
  std::string out;
  for (int column = first; column <= last; ++column) {
    AppendUtf8(out, cp437::kGlyphs[ScreenMemory.At(column, row).character]);
  }
  return out;
}

std::string ColoursOf(int row, int first, int last) {
  std::string all;
  std::string previous;
  bool same = true;
  for (int column = first; column <= last; ++column) {
    const ScreenCell& cell = ScreenMemory.At(column, row);
    const std::string one =
        std::to_string(cell.TextColor()) + "/" + std::to_string(cell.BackColor());
    if (!previous.empty() && one != previous) same = false;
    if (!all.empty()) all += " ";
    all += one;
    previous = one;
  }
  return same ? previous : all;
}
