// The screen memory: what stands in for the PC's colour text video RAM.
//
// An 80 x 25 grid of cells, each a CP437 byte and a PC attribute (text colour
// in the low four bits, background in bits 4-6, blink in bit 7), plus the
// hardware cursor's place and shape. The console writes here and nowhere
// else; a console device (a terminal, or a test) shows it. Tests read it
// directly.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int kScreenColumns = 80;
inline constexpr int kScreenRows = 25;

struct ScreenCell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 0x07;  // light grey on black

  std::uint8_t TextColor() const { return attribute & 0x0F; }
  std::uint8_t BackColor() const { return (attribute >> 4) & 0x07; }
  bool Blink() const { return (attribute & 0x80) != 0; }
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct ScreenMemoryRecord {
  std::array<std::array<ScreenCell, kScreenColumns>, kScreenRows> cells{};
  // Hardware cursor, screen coordinates from 1.
  int cursorColumn = 1;
  int cursorRow = 1;
  // BIOS cursor shape (start and end scan line); bit 5 of the start hides it.
  std::uint8_t cursorStart = 6;
  std::uint8_t cursorEnd = 7;
  // Counts every text written, so tests can tell a redraw from none.
  std::uint64_t writeCount = 0;
  // Counts beeps (byte 7).
  std::uint64_t beepCount = 0;

  ScreenCell& At(int column, int row) { return cells[row - 1][column - 1]; }
  const ScreenCell& At(int column, int row) const { return cells[row - 1][column - 1]; }
  bool CursorVisible() const { return (cursorStart & 0x20) == 0; }
};

extern ScreenMemoryRecord ScreenMemory;

// Back to the power-on state: blank light grey on black, cursor at (1, 1), shown.
void ResetScreenMemory();
