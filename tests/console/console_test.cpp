// The console operations on the screen memory: windows, colours, wrapping,
// scrolling and the control bytes.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/console_device.h"
#include "console/screen_memory.h"
#include "dos/failure.h"
#include "support/program_state.h"
#include "support/screen_text.h"
#include "support/scripted_keys.h"
#include "support/vt_screen.h"
#include "terminal/terminal_output.h"

namespace {

class Console : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitConsole();
  }
  void TearDown() override {
    AttachConsoleDevice(nullptr);
    ResetProgramState();
  }
};

TEST_F(Console, WriteAtLeavesLightGreyOnBlackAndColoursOnlyItsCells) {
  WriteAt(5, 3, 13, 10, "abc");
  EXPECT_EQ(ScreenText(3, 5, 7), "abc");
  EXPECT_EQ(ColoursOf(3, 5, 7), "10/5");  // background 13 keeps its low three bits
  EXPECT_EQ(ColoursOf(3, 4, 4), "7/0");
  EXPECT_EQ(CurrentAttribute(), 0x07);
  EXPECT_EQ(ScreenMemory.cursorColumn, 8);
}

TEST_F(Console, WriteLinesAtDrawsEachLineOneRowLower) {
  constexpr auto kBlock = cp437::LinesFromUtf8<3, 3>({"╔═╗", "║x║", "╚═╝"});
  WriteLinesAt(4, 2, 1, 10, kBlock);
  EXPECT_EQ(ScreenText(2, 3, 7), " ╔═╗ ");
  EXPECT_EQ(ScreenText(3, 3, 7), " ║x║ ");
  EXPECT_EQ(ScreenText(4, 3, 7), " ╚═╝ ");
  EXPECT_EQ(ScreenText(5, 3, 7), "     ");
  EXPECT_EQ(ColoursOf(3, 4, 6), "10/1");
  EXPECT_EQ(ColoursOf(3, 3, 3), "7/0");
  EXPECT_EQ(CurrentAttribute(), 0x07);
}

TEST_F(Console, TextColourAboveFifteenBlinks) {
  SetTextColor(16 + 12);
  WriteText("x");
  EXPECT_TRUE(ScreenMemory.At(1, 1).Blink());
  EXPECT_EQ(ScreenMemory.At(1, 1).TextColor(), 12);
  SetTextColor(3);
  WriteText("y");
  EXPECT_FALSE(ScreenMemory.At(2, 1).Blink());
}

TEST_F(Console, ControlBytes) {
  MoveCursor(10, 5);
  WriteText("ab\x08Z");  // backspace moves back over the b
  EXPECT_EQ(ScreenText(5, 10, 11), "aZ");
  WriteText("\r");
  EXPECT_EQ(ScreenMemory.cursorColumn, 1);
  WriteText("\r\n");
  EXPECT_EQ(ScreenMemory.cursorRow, 6);
  EXPECT_EQ(ScreenMemory.cursorColumn, 1);
  WriteText("\x08\x08");  // not past the window's left edge
  EXPECT_EQ(ScreenMemory.cursorColumn, 1);
  const auto beeps = ScreenMemory.beepCount;
  WriteText("\x07");
  EXPECT_EQ(ScreenMemory.beepCount, beeps + 1);
  EXPECT_EQ(ScreenText(6, 1, 1), " ");        // a beep shows nothing
  WriteText(std::string("\x01\x00\xC9", 3));  // other bytes show their glyphs
  EXPECT_EQ(ScreenText(6, 1, 3), "☺ ╔");
}

TEST_F(Console, LineFeedKeepsTheColumn) {
  MoveCursor(10, 5);
  WriteText("\n");
  EXPECT_EQ(ScreenMemory.cursorRow, 6);
  EXPECT_EQ(ScreenMemory.cursorColumn, 10);
}

TEST_F(Console, GlyphWritesShowControlBytes) {
  WriteGlyphsAt(3, 2, 1, 11, "\x07\x08\x0a\x0d");
  EXPECT_EQ(ScreenText(2, 3, 6), "•◘◙♪");
  EXPECT_EQ(ColoursOf(2, 3, 6), "11/1");
  EXPECT_EQ(ScreenMemory.beepCount, 0u);
  EXPECT_EQ(CurrentAttribute(), 0x07);
}

TEST_F(Console, WindowWrapsAfterItsLastColumnAndScrollsBelowItsLastRow) {
  SetWindow(34, 4, 48, 23);
  EXPECT_EQ(ScreenMemory.cursorColumn, 34);
  EXPECT_EQ(ScreenMemory.cursorRow, 4);
  WriteText(std::string(15, 'a') + "b");  // 15 columns fill the row; b wraps
  EXPECT_EQ(ScreenText(4, 34, 48), std::string(15, 'a'));
  EXPECT_EQ(ScreenText(5, 34, 34), "b");
  EXPECT_EQ(ScreenText(4, 49, 49), " ");  // nothing beyond the window

  MoveCursor(1, 20);
  SetBackColor(1);
  WriteText("last\r\n");  // a line end on the window's last row scrolls it
  EXPECT_EQ(ScreenText(22, 34, 37), "last");
  EXPECT_EQ(ScreenText(4, 34, 34), "b");  // row 5 moved up to row 4
  EXPECT_EQ(ScreenText(23, 34, 48), std::string(15, ' '));
  EXPECT_EQ(ColoursOf(23, 34, 48), "7/1");  // the new row in the current colours
  EXPECT_EQ(ScreenText(3, 34, 34), " ");    // rows outside the window stay
}

TEST_F(Console, MoveCursorIsRelativeToTheWindowAndIgnoresPositionsOutside) {
  SetWindow(34, 4, 48, 23);
  MoveCursor(6, 8);
  EXPECT_EQ(ScreenMemory.cursorColumn, 39);
  EXPECT_EQ(ScreenMemory.cursorRow, 11);
  MoveCursor(16, 1);
  MoveCursor(1, 21);
  MoveCursor(0, 1);
  EXPECT_EQ(ScreenMemory.cursorColumn, 39);
  EXPECT_EQ(ScreenMemory.cursorRow, 11);
}

TEST_F(Console, SetWindowRejectsBadCorners) {
  for (auto [x1, y1, x2, y2] : std::vector<std::array<int, 4>>{
           {0, 1, 80, 25}, {1, 1, 81, 25}, {1, 1, 80, 26}, {40, 1, 39, 25}, {1, 10, 80, 9}}) {
    SetWindow(x1, y1, x2, y2);
    const ConsoleWindow w = CurrentWindow();
    EXPECT_EQ(w.left, 1);
    EXPECT_EQ(w.top, 1);
    EXPECT_EQ(w.right, 80);
    EXPECT_EQ(w.bottom, 25);
  }
}

TEST_F(Console, ClearScreenFillsTheWindowInTheCurrentColours) {
  WriteAt(1, 1, 0, 7, "outside");
  SetWindow(34, 4, 48, 23);
  SetBackColor(1);
  ClearScreen();
  EXPECT_EQ(ColoursOf(4, 34, 48), "7/1");
  EXPECT_EQ(ColoursOf(23, 34, 48), "7/1");
  EXPECT_EQ(ColoursOf(3, 34, 48), "7/0");
  EXPECT_EQ(ScreenText(1, 1, 7), "outside");
  EXPECT_EQ(ScreenMemory.cursorColumn, 34);
  EXPECT_EQ(ScreenMemory.cursorRow, 4);
}

TEST_F(Console, ReadKeyGivesZeroThenTheScanCodeOfAnExtendedKey) {
  ScriptedKeys keys{keys::F(10), keys::Char('D'), keys::kEnter};
  AttachConsoleDevice(&keys);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 68);
  EXPECT_EQ(keys.KeysRead(), 1u);  // the scan code came without asking the device
  EXPECT_EQ(ReadKey(), 'D');
  EXPECT_EQ(ReadKey(), 13);
}

TEST_F(Console, CtrlBreakWritesCaretCAndEndsWithStatus255) {
  ScriptedKeys keys{KeyPress::Break()};
  AttachConsoleDevice(&keys);
  WriteAt(5, 5, 1, 10, "menu");
  MoveCursor(1, 3);
  try {
    ReadKey();
    FAIL() << "Ctrl-Break did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  EXPECT_EQ(ScreenText(3, 1, 2), "^C");
  EXPECT_EQ(ConsoleClosingText(), "^C\r\n");  // what stays on the user's screen
}

// KeyPressed takes a look without waiting; what it saw stays for ReadKey,
// the scan code of an extended key too, and the Break key ends the program.
TEST_F(Console, KeyPressedKeepsTheKeyForReadKey) {
  ScriptedKeys keys{keys::F(10), keys::Char('q'), KeyPress::Break()};
  AttachConsoleDevice(&keys);
  EXPECT_TRUE(KeyPressed());
  EXPECT_TRUE(KeyPressed());
  EXPECT_EQ(keys.KeysRead(), 1u) << "a second look takes no second key";
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyPressed()) << "the scan code is still to come";
  EXPECT_EQ(ReadKey(), 68);
  EXPECT_EQ(ReadKey(), 'q');
  try {
    KeyPressed();
    FAIL() << "Ctrl-Break did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(end.status, 255);
  }
  EXPECT_FALSE(KeyPressed()) << "the script ran out: no key, and no end";
  AttachConsoleDevice(nullptr);
  EXPECT_FALSE(KeyPressed());
}

// What the user sees of the cursor's shape: hidden, then shown again where
// the console left it, on a terminal sent the frames.
TEST_F(Console, CursorShapeHidesAndShowsTheTerminalsCursor) {
  VtScreen terminal(kScreenColumns, kScreenRows);
  SentFrame sent;
  auto show = [&] {
    std::string out;
    AppendFrame(ScreenMemory, OutputStyle{}, sent, out);
    terminal.Play(out);
  };
  MoveCursor(7, 3);
  HideCursor();
  show();
  EXPECT_FALSE(ScreenMemory.CursorVisible());
  EXPECT_FALSE(terminal.CursorShown());
  ShowCursor();
  show();
  EXPECT_TRUE(ScreenMemory.CursorVisible());
  EXPECT_TRUE(terminal.CursorShown());
  EXPECT_EQ(terminal.CursorColumn(), 7);
  EXPECT_EQ(terminal.CursorRow(), 3);
}

}  // namespace
