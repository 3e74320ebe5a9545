// The text console: the operations the system needs of the PC's 80 x 25
// colour text screen and keyboard, and the routines built on them.
//
// The console keeps a current window, the current colours, the cursor and at
// most one pending scan code, and writes into the screen memory. Keys come
// from the attached console device, which also shows the screen memory; no
// operation here knows which device that is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "console/cp437.h"
#include "console/side_panel.h"

// Makes the console ready: the window is the whole screen, the colours those
// of the cell under the cursor, blink off, no pending scan code.
void InitConsole();

// Fills the window with spaces in the current colours; cursor to its (1, 1).
void ClearScreen();

// Screen coordinates of the corners; the cursor goes to the window's (1, 1).
// Corners off the screen, x1 > x2 or y1 > y2 change nothing.
void SetWindow(int x1, int y1, int x2, int y2);

// Relative to the window; a position outside it is ignored.
void MoveCursor(int x, int y);

// n <= 15: text colour n, blink off; n >= 16: colour n mod 16 with blink.
void SetTextColor(int n);

// Background n mod 8; text colour and blink unchanged.
void SetBackColor(int n);

// Writes CP437 bytes at the cursor in the current colours. Byte 7 beeps, 8
// moves one column left (not past the window's edge), 10 one row down, 13 to
// column 1; every other byte shows its glyph. Writing wraps after the
// window's last column and scrolls the window below its last row.
void WriteText(std::string_view text);

// Waits for one key: its character code, or 0 and then, on the next call, its
// scan code. Ctrl-Break writes "^C" and a line end and ends the program with
// status 255.
std::uint8_t ReadKey();

// Whether a key is waiting, as the PC BIOS's keyboard status tells: shows the
// screen and returns at once; the key stays for ReadKey. Ctrl-Break ends the
// program here as ReadKey would.
bool KeyPressed();

// Between long steps: ends the program as ReadKey would if the Break key
// (written "^C", status 255) or an ending signal (128 + the signal) arrived
// while it was busy, as DOS checks for Ctrl-Break at each of its calls with
// BREAK=ON. Returns at once otherwise; no key is taken.
void CheckBreak();

// PC BIOS video service 01h: bit 5 of `start` hides the cursor.
void SetCursorShape(std::uint8_t start, std::uint8_t end);

// SetBackColor(back), SetTextColor(fore), MoveCursor(x, y), WriteText(s),
// then light grey on black again.
void WriteAt(int x, int y, int back, int fore, std::string_view text);

// WriteAt for texts that come from files (a name, a macro): every byte shows
// its glyph, so a control byte in a value cannot beep, move the cursor or
// garble the screen.
void WriteGlyphsAt(int x, int y, int back, int fore, std::string_view text);

// WriteAt for each line of a block such as a frame: the first at (x, y),
// every next one a row lower, all in the same colours.
template <std::size_t Rows, std::size_t Width>
void WriteLinesAt(int x, int y, int back, int fore, const cp437::Lines<Rows, Width>& lines) {
  for (std::size_t row = 0; row < Rows; ++row) {
    WriteAt(x, y + static_cast<int>(row), back, fore, lines[row]);
  }
}

void HideCursor();  // SetCursorShape(0x20, 0x20)
void ShowCursor();  // SetCursorShape(6, 7): the underline cursor

// What was written since the screen was last cleared (at most a few KB): the
// text a device leaves on the normal screen when the program ends.
std::string_view ConsoleClosingText();

// The room the device has beside the screen now, for the side panel
// (console/side_panel.h, which has the panel's own operations); none without
// a device. The console asks, since only it reaches the device.
PanelRoom SidePanelRoomNow();

// Hands the screen and keyboard to another program (the launcher) and takes
// them back: the user's own terminal state stands in between.
void SuspendConsole();
void ResumeConsole();

// Ends the console for good. With `keepClosingText`, the text written since
// the screen was last cleared (the farewell line, a message, "^C") is left
// standing on the user's screen; without, the screen is left as the failure
// found it, for a line written after.
void CloseConsole(bool keepClosingText);

// Window, colours and pending scan code, as the console device and tests see them.
struct ConsoleWindow {
  int left, top, right, bottom;
};
ConsoleWindow CurrentWindow();
std::uint8_t CurrentAttribute();

// Back to the state after InitConsole on a fresh screen.
void ResetConsole();
