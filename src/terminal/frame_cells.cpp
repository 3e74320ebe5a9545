/*
 * Reduces cells to what can be seen of them, so that blanks, whatever their character code, differ
 * by background alone.
 */
#include "terminal/frame_cells.h"

bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

ScreenCell ShownCell(const ScreenCell& cell, const OutputStyle& style) {
  if (!style.monochrome) return cell;
  const auto look = static_cast<std::uint8_t>(DrawnReversed(cell.attribute) ? 0x70 : 0x07);
  // Bit 0x80 of the attribute is kept beside the plain or reversed look.
  return {cell.character, static_cast<std::uint8_t>((cell.attribute & 0x80) | look)};
}

std::uint8_t PenFor(const ScreenCell& cell, const OutputStyle& style, const SentFrame& sent) {
  std::uint8_t pen = cell.attribute;
  if (sent.penKnown && IsBlank(cell.character)) {
    // With pen 0x1E, a blank of attribute 0x47 gives 0x4E: only the background bits change.
    pen = static_cast<std::uint8_t>((sent.pen & 0x8F) | (cell.attribute & 0x70));
  }
  return style.monochrome ? MonochromeAttribute(pen) : pen;
}

bool LooksAlike(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlank(a.character) && IsBlank(b.character)) return a.BackColor() == b.BackColor();
  return a == b;
}
