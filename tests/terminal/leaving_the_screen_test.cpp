// What stands on the terminal when the program lets go of it (the farewell,
// Ctrl-Z, the launcher), played on a model terminal from the bytes the
// program sent on a pseudo-terminal: under entries whose alternate screen
// saves and restores the cursor, and on a terminal that ignores the switch to
// the alternate screen (GNU screen with altscreen off), as the model does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "console/console.h"
#include "console/screen_memory.h"
#include "console/side_panel.h"
#include "support/pty_program.h"
#include "support/required_tool.h"
#include "support/vt_screen.h"

namespace {

// What the shell wrote before the program started.
constexpr std::string_view kShellLine = "$ fstarter\r\n";

// A blue screen with bright green text and the cursor on it, and a panel
// beside it in other colours, as the map picker leaves them.
void DrawScreenAndPanel() {
  for (int row = 1; row <= kScreenRows; ++row) {
    for (int column = 1; column <= kScreenColumns; ++column) {
      ScreenMemory.At(column, row) = {static_cast<std::uint8_t>(row % 2 ? 'M' : ' '), 0x1A};
    }
  }
  ScreenMemory.cursorColumn = 20;
  ScreenMemory.cursorRow = 5;
  SidePanel = {true, 30, 25, std::vector<PanelCell>(30 * 25, {U'#', 0x2E}), 1};
}

int Farewell() {
  DrawScreenAndPanel();
  ReadKey();
  WriteText("bye\r\n");
  CloseConsole(true);
  return 100;
}

int LauncherThenFarewell() {
  DrawScreenAndPanel();
  ReadKey();
  SuspendConsole();
  const int tty = open("/dev/tty", O_WRONLY);
  const bool written = tty >= 0 && write(tty, "LAUNCHER\r\n", 10) == 10;
  if (tty >= 0) close(tty);
  ResumeConsole();
  WriteText("bye\r\n");
  CloseConsole(true);
  return written ? 100 : 101;
}

// The model's rows, without trailing blanks, up to the last with a glyph.
std::string Rows(const VtScreen& terminal) {
  std::string rows;
  std::string pending;
  for (int row = 1; row <= terminal.Rows(); ++row) {
    std::string line;
    for (int column = 1; column <= terminal.Columns(); ++column) {
      const char32_t glyph = terminal.At(column, row).glyph;
      line += glyph < 0x80 ? static_cast<char>(glyph) : '?';
    }
    line.erase(line.find_last_not_of(' ') + 1);
    pending += line;
    if (!line.empty()) rows += std::exchange(pending, {});
    pending += '\n';
  }
  return rows;
}

// The first cell in other colours than the terminal's own, or "".
std::string FirstColouredCell(const VtScreen& terminal) {
  for (int row = 1; row <= terminal.Rows(); ++row) {
    for (int column = 1; column <= terminal.Columns(); ++column) {
      const VtCell& cell = terminal.At(column, row);
      if (cell.fore != -1 || cell.back != -1) {
        return "column " + std::to_string(column) + " of row " + std::to_string(row);
      }
    }
  }
  return "";
}

bool HasEntry(const char* term) {
  return std::system(("infocmp " + std::string(term) + " >/dev/null 2>&1").c_str()) == 0;
}

// These entries' smcup saves the cursor (ESC 7) and their rmcup restores it
// (ESC 8): a save of the program's own in between would bring the farewell
// back where the panel was drawn, in the screen's colours.
TEST(LeavingTheScreen, TheFarewellFollowsTheShellUnderEntriesThatSaveTheCursor) {
  for (const char* term :
       {"xterm-color", "konsole", "rxvt", "xterm-r6", "gnome", "Eterm", "kterm", "cygwin"}) {
    if (!HasEntry(term)) {
      return MissingTool(std::string("the terminfo entry ") + term,
                         "apt-get install ncurses-base ncurses-term");
    }
    PtyTerminal pty;
    pty.term = term;
    pty.columns = 130;
    pty.rows = 40;
    const PtyRun run = RunOnPty(Farewell, pty);
    EXPECT_EQ(run.status, 100) << term << ": " << run.error;
    ASSERT_NE(run.terminal.find("#"), std::string::npos) << term << ": no panel was drawn";
    VtScreen terminal(130, 40);
    terminal.Play(kShellLine);
    terminal.Play(run.terminal);
    // rmcup's erase takes the shell's line in the model, which has one screen.
    EXPECT_EQ(Rows(terminal), "\nbye") << term;
    EXPECT_EQ(FirstColouredCell(terminal), "") << term;
    EXPECT_EQ(terminal.CursorRow(), 3) << term;
    EXPECT_EQ(terminal.CursorColumn(), 1) << term;
  }
}

// GNU screen with altscreen off (Debian's screenrc) takes the entry's switch
// and stays on the one screen: the menu must be gone before the shell, the
// launcher or a stopped program's prompt write over it.
TEST(LeavingTheScreen, NothingOfTheMenuStaysOnATerminalWithoutAnAlternateScreen) {
  struct Case {
    const char* what;
    int (*program)();
    std::string_view typed;
    std::string_view until;  // what the model plays up to; "" for everything
    std::string_view rows;
  };
  const Case cases[] = {
      {"the farewell", Farewell, "x", "", "bye"},
      // The test's child is no job of a shell, so the kernel drops the stop:
      // the program lets go of the terminal and takes it back at once.
      {"Ctrl-Z", Farewell, "\x1ax", "\x1b[?1049l", ""},
      {"the launcher", LauncherThenFarewell, "x", "", "LAUNCHER\nbye"},
  };
  if (!HasEntry("screen")) {
    return MissingTool("the terminfo entry screen", "apt-get install ncurses-base");
  }
  for (const Case& c : cases) {
    PtyTerminal pty;
    pty.term = "screen";
    pty.typed = c.typed;
    pty.columns = 130;
    pty.rows = 40;
    const PtyRun run = RunOnPty(c.program, pty);
    EXPECT_EQ(run.status, 100) << c.what << ": " << run.error;
    std::string_view played = run.terminal;
    if (!c.until.empty()) {
      const auto at = played.find(c.until);
      ASSERT_NE(at, std::string::npos) << c.what;
      played = played.substr(0, at + c.until.size());
    }
    VtScreen terminal(130, 40);
    terminal.Play(kShellLine);
    terminal.Play(played);
    EXPECT_EQ(Rows(terminal), c.rows) << c.what;
    EXPECT_EQ(FirstColouredCell(terminal), "") << c.what;
  }
}

}  // namespace
