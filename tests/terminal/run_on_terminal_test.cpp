// The program on a pseudo-terminal: what a launcher relies on when it takes
// the terminal over (Suspend, Resume) and what Close leaves behind.
#include "terminal/run_on_terminal.h"

#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/screen_memory.h"
#include "support/pseudo_terminal.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_modes.h"

namespace {

termios foundSettings;
int childTty = -1;
int modesPipe = -1;  // where the child says which bytes put its terminal's modes back

bool SameSettings(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::equal(a.c_cc, a.c_cc + NCCS, b.c_cc);
}

// Runs in the child as the program: a frame, a key, then what the launch
// does around the launcher, then the end, all through the console as the
// program's own code does it. Each failed check sets a bit.
int LaunchLikeProgram() {
  ScreenMemory.At(1, 1).character = 'A';
  int failed = 0;
  if (ReadKey() != 'x') failed |= 1;
  SuspendConsole();
  termios now{};
  tcgetattr(childTty, &now);
  if (!SameSettings(now, foundSettings)) failed |= 2;
  if (write(childTty, "LAUNCHER", 8) != 8) failed |= 4;
  ResumeConsole();
  tcgetattr(childTty, &now);
  if ((now.c_lflag & (ICANON | ECHO | ISIG)) != 0) failed |= 8;
  WriteText("bye\r\n");
  CloseConsole(true);
  WriteText("again\r\n");
  CloseConsole(true);  // a second close does nothing
  tcgetattr(childTty, &now);
  if (!SameSettings(now, foundSettings)) failed |= 16;
  return 100 + failed;
}

// A program that fails in a way nobody expected: a key, then an exception
// that is not the program's own.
int ThrowingProgram() {
  ScreenMemory.At(1, 1).character = 'A';
  ReadKey();
  throw 42;
}

// RunOnTerminal lets the exception go on, with the terminal given back.
int CatchingWhatEscapes(int (*program)()) {
  try {
    RunOnTerminal(program);
  } catch (int) {
    termios now{};
    tcgetattr(childTty, &now);
    return SameSettings(now, foundSettings) ? 100 : 101;
  }
  return 102;
}

[[noreturn]] void RunChild(const PseudoTerminal& terminal, int (*program)()) {
  const int slave = TakePseudoTerminal(terminal);
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("NO_COLOR");  // the frames are looked at in colour
  childTty = slave;
  tcgetattr(slave, &foundSettings);
  if (modesPipe >= 0) {
    const std::string modes = ModesAsFound(ReadTerminalCapabilities(slave));
    if (write(modesPipe, modes.data(), modes.size()) != static_cast<ssize_t>(modes.size())) {
      _exit(91);
    }
    close(modesPipe);
  }
  _exit(program == ThrowingProgram ? CatchingWhatEscapes(program) : RunOnTerminal(program));
}

// Plays the terminal's part: presses x once the first frame is there.
std::string PlayPressingX(int master) {
  const auto framed = [](const std::string& seen) {
    return seen.find("\x1b[?1049h") != std::string::npos && seen.find('A') != std::string::npos;
  };
  return PlayTerminal(master, framed, "x", "\x1b[5;1R");
}

TEST(TerminalDevice, SuspendResumeAndCloseAroundALauncher) {
  const PseudoTerminal terminal = OpenPseudoTerminal();
  if (terminal.master < 0) return;
  const int master = terminal.master;
  int modes[2];
  ASSERT_EQ(pipe(modes), 0);
  modesPipe = modes[1];
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunChild(terminal, LaunchLikeProgram);
  close(modes[1]);
  modesPipe = -1;
  const std::string seen = PlayPressingX(master);
  close(master);
  std::string modesAsFound;
  char chunk[512];
  for (ssize_t got; (got = read(modes[0], chunk, sizeof chunk)) > 0;) {
    modesAsFound.append(chunk, static_cast<std::size_t>(got));
  }
  close(modes[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 100) << "failed checks in the child";

  const auto enter = seen.find("\x1b[?1049h");
  const auto leave = seen.find("\x1b[?1049l");
  const auto launcher = seen.find("LAUNCHER");
  ASSERT_NE(enter, std::string::npos);
  ASSERT_NE(leave, std::string::npos);
  ASSERT_NE(launcher, std::string::npos);
  EXPECT_LT(enter, leave);
  EXPECT_LT(leave, launcher);
  // Given back before the launcher: colours, cursor, meta mode.
  const std::string handOver = seen.substr(leave, launcher - leave);
  for (const char* piece : {"\x1b[?1036r"}) EXPECT_NE(handOver.find(piece), std::string::npos);
  const std::string beforeLeave = seen.substr(0, leave);
  EXPECT_NE(beforeLeave.rfind("\x1b[0m"), std::string::npos);
  EXPECT_NE(beforeLeave.rfind("\x1b[?25h"), std::string::npos);
  // After Resume only the modes a launcher may leave on are put back; nothing
  // enters the full screen again or moves the cursor: the closing text
  // follows where the launcher left it, byte for byte.
  const std::string afterLauncher = seen.substr(launcher + 8);
  ASSERT_FALSE(modesAsFound.empty());
  EXPECT_EQ(afterLauncher.rfind(modesAsFound + "bye\r\n", 0), 0u) << afterLauncher;
  EXPECT_EQ(afterLauncher.find("\x1b[?1049h", modesAsFound.size()), std::string::npos);
  EXPECT_EQ(seen.find("again"), std::string::npos);
}

}  // namespace

namespace {

TEST(TerminalDevice, AnExceptionThatEscapesTheProgramGivesTheTerminalBack) {
  const PseudoTerminal terminal = OpenPseudoTerminal();
  if (terminal.master < 0) return;
  const int master = terminal.master;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) RunChild(terminal, ThrowingProgram);
  const std::string seen = PlayPressingX(master);
  close(master);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 100) << "the settings were not given back";
  const auto enter = seen.find("\x1b[?1049h");
  ASSERT_NE(enter, std::string::npos);
  EXPECT_NE(seen.find("\x1b[?1049l", enter), std::string::npos);
}

}  // namespace
