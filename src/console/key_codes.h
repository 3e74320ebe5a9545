// The key codes the system reads.
//
// A typed character arrives as its code; an extended key as 0 followed by
// its scan code, the code the PC BIOS keyboard service returns. The scan
// codes equal the codes of some characters (F1 is ';', Up is 'H'); each
// screen says whether it tells them apart. This is the one table of them:
// the screens, the terminal's key decoder and the tests all name codes here.
#pragma once

#include <cstdint>

namespace key_code {
// Characters.
inline constexpr std::uint8_t kCtrlC = 3;  // the terminal's Break key
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kEnter = 13;
inline constexpr std::uint8_t kCtrlZ = 26;  // a stop, where the terminal sends it as a byte
inline constexpr std::uint8_t kEscape = 27;
inline constexpr std::uint8_t kSpace = 32;
inline constexpr std::uint8_t kDoubleQuote = 34;

// Scan codes, read after a 0.
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kAltD = 32;
inline constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
inline constexpr std::uint8_t kF2 = 60;
inline constexpr std::uint8_t kF10 = 68;
inline constexpr std::uint8_t kHome = 71;
inline constexpr std::uint8_t kUp = 72;
inline constexpr std::uint8_t kPgUp = 73;
inline constexpr std::uint8_t kLeft = 75;
inline constexpr std::uint8_t kRight = 77;
inline constexpr std::uint8_t kEnd = 79;
inline constexpr std::uint8_t kDown = 80;
inline constexpr std::uint8_t kPgDn = 81;
inline constexpr std::uint8_t kIns = 82;
inline constexpr std::uint8_t kDel = 83;
inline constexpr std::uint8_t kShiftF1 = 84;  // Shift+F1..F10 are 84..93
inline constexpr std::uint8_t kCtrlF1 = 94;   // Ctrl+F1..F10 are 94..103
inline constexpr std::uint8_t kAltF1 = 104;   // Alt+F1..F10 are 104..113
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kAlt1 = 120;  // Alt+1..9, 0 are 120..129
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;

// The scan code of function key Fn, 1 <= n <= 10.
constexpr std::uint8_t FunctionKey(int n) {
  return static_cast<std::uint8_t>(kF1 + n - 1);
}
}  // namespace key_code
