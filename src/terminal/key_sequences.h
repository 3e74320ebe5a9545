// The key sequences real terminals send, and the PC key each one stands for.
//
// A terminal reports a key without a character as an escape sequence, and
// the families disagree: the xterm family in normal and application cursor
// mode with the CSI 1;m modifier forms, rxvt/urxvt with its $ ^ @ endings,
// the Linux console's ESC[[A-E, screen and tmux, PuTTY's ESC[11~-14~ and its
// SCO (ESC[M..X) and VT100+ (ESC OP..O[) keyboards. The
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

#include "console/console_device.h"
#include "console/key_codes.h"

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
