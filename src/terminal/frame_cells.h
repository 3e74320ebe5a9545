// The frame writer's view of a cell: what counts as a blank, how a cell is
// shown in the style (reverse video without colours), the pen it is drawn
// with, and which cells look alike on the terminal.
#pragma once

#include <cstdint>

#include "console/screen_memory.h"
#include "terminal/frame_state.h"

// Inline: the frame writer asks them of every cell of every frame.

inline bool IsBlank(std::uint8_t character) {
  return character == ' ' || character == 0 || character == 255;
}

// The cell as this terminal is to show it: without colours, its highlight
// becomes reverse video (see DrawnReversed).
inline ScreenCell ShownCell(const ScreenCell& cell, const OutputStyle& style) {
  if (!style.monochrome) return cell;
  const auto look = static_cast<std::uint8_t>(DrawnReversed(cell.attribute) ? 0x70 : 0x07);
  return {cell.character, static_cast<std::uint8_t>((cell.attribute & 0x80) | look)};
}

// The colours to draw `cell` with, given those set: for a blank only the
// background shows, so the text colour and blink stay as they are.
inline std::uint8_t PenFor(const ScreenCell& cell, const OutputStyle& style,
                           const SentFrame& sent) {
  std::uint8_t pen = cell.attribute;
  if (sent.penKnown && IsBlank(cell.character)) {
    pen = static_cast<std::uint8_t>((sent.pen & 0x8F) | (cell.attribute & 0x70));
  }
  return style.monochrome ? MonochromeAttribute(pen) : pen;
}

// Two cells the terminal shows alike: for blanks the text colour does not show.
inline bool LooksAlike(const ScreenCell& a, const ScreenCell& b) {
  if (IsBlank(a.character) && IsBlank(b.character)) return a.BackColor() == b.BackColor();
  return a == b;
}
