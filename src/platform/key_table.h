// The key sequences real terminals send, and the PC key each one stands for.
//
// A terminal reports a key without a character as an escape sequence, and
// the families disagree: the xterm family in normal and application cursor
// mode with the CSI 1;m modifier forms, rxvt/urxvt with its $ ^ @ endings,
// the Linux console's ESC[[A-E, screen and tmux, PuTTY's ESC[11~-14~. The
// table holds all of them at once, because $TERM often names a different
// terminal than the one that is really there. The PC codes are those the
// BIOS keyboard service returns: F1-F10 59-68, Shift/Ctrl/Alt+F1-F10
// 84-93/94-103/104-113, F11/F12 133/134 and so on.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/console_device.h"

// One entry: up to 15 bytes held inline, so the table needs no heap per entry.
struct KeySequence {
  std::array<char, 15> bytes{};
  std::uint8_t length = 0;
  KeyPress key;

  KeySequence() = default;
  KeySequence(std::string_view text, KeyPress pressed);
  std::string_view view() const { return {bytes.data(), length}; }
};

// The built-in sequences of the terminal families above.
std::vector<KeySequence> StandardKeySequences();

// The PC code of Alt together with `key` (ESC sent at once before the key,
// or the terminal's Alt modifier): Alt+letter 16-50, Alt+digit 120-129,
// Alt+F1 104, Alt+Up 152 ... Nothing when the PC keyboard has no such code.
std::optional<KeyPress> AltVariant(KeyPress key);

// PC scan codes the decoder and its tests name.
namespace scan {
inline constexpr std::uint8_t kShiftTab = 15;
inline constexpr std::uint8_t kF1 = 59;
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
inline constexpr std::uint8_t kShiftF1 = 84;
inline constexpr std::uint8_t kCtrlF1 = 94;
inline constexpr std::uint8_t kAltF1 = 104;
inline constexpr std::uint8_t kCtrlLeft = 115;
inline constexpr std::uint8_t kCtrlRight = 116;
inline constexpr std::uint8_t kAlt1 = 120;
inline constexpr std::uint8_t kF11 = 133;
inline constexpr std::uint8_t kF12 = 134;
}  // namespace scan
