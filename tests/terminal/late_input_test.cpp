// The drain of late input on a pseudo-terminal whose other end answers the
// questions late, as a terminal at the end of a long ssh link does: the wait
// ends with the device attributes' answer, lasts no longer than its patience,
// and leaves nothing in the input for the shell.
#include "terminal/late_input.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console.h"
#include "console/screen_memory.h"
#include "support/pty_program.h"
#include "support/required_tool.h"
#include "terminal/terminal_signals.h"

namespace {

using Clock = std::chrono::steady_clock;

// What the far end sends once it has read both questions: each piece
// `afterMs` after the one before.
struct Piece {
  int afterMs;
  std::string_view bytes;
};

struct Pty {
  int master = -1;
  int slave = -1;
  ~Pty() {
    if (slave >= 0) close(slave);
    if (master >= 0) close(master);
  }
};

bool OpenRawPty(Pty& pty) {
  pty.master = posix_openpt(O_RDWR | O_NOCTTY);
  if (pty.master < 0 || grantpt(pty.master) != 0 || unlockpt(pty.master) != 0) return false;
  pty.slave = open(ptsname(pty.master), O_RDWR | O_NOCTTY);
  termios raw{};
  if (pty.slave < 0 || tcgetattr(pty.slave, &raw) != 0) return false;
  cfmakeraw(&raw);
  return tcsetattr(pty.slave, TCSANOW, &raw) == 0;
}

// Plays the far end: reads until both questions are there, then sends the
// pieces. What it read, for the test to look at.
std::string Answer(int master, const std::vector<Piece>& pieces) {
  std::string asked;
  while (asked.find("\x1b[6n\x1b[c") == std::string::npos) {
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, 2000) <= 0) return asked;
    char bytes[64];
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) return asked;
    asked.append(bytes, static_cast<std::size_t>(got));
  }
  for (const Piece& piece : pieces) {
    std::this_thread::sleep_for(std::chrono::milliseconds(piece.afterMs));
    (void)!write(master, piece.bytes.data(), piece.bytes.size());
  }
  return asked;
}

bool InputWaiting(int slave) {
  pollfd ready{slave, POLLIN, 0};
  return poll(&ready, 1, 0) > 0;
}

TEST(LateInput, TheWaitEndsWithTheDeviceAttributesAnswerAndLeavesNothing) {
  struct Case {
    const char* what;
    std::vector<Piece> pieces;
    bool answered;
    int leastMs, mostMs;  // how long the drain is to take (the clock counts whole ms)
    int patienceMs = kLateInputPatience;
    int owedEarlier = 0;  // answers to a question asked before
  };
  const Case cases[] = {
      {"at once", {{0, "\x1b[30;1R\x1b[?1;2c"}}, true, 0, 300},
      {"after 400 ms, over a long link", {{400, "\x1b[30;1R\x1b[?62;22c"}}, true, 400, 900},
      {"keys typed during the exit first", {{50, "jk\x1b[B\x1b[30;1R\x1b[?6c"}}, true, 50, 500},
      {"the answer cut in two", {{50, "\x1b[30;1R\x1b[?1;"}, {100, "2c"}}, true, 150, 600},
      {"a position without the attributes", {{50, "\x1b[30;1R"}}, false, 290, 800, 300},
      {"no answer", {}, false, 990, 1600},
      // The first frame's question still on its way: its answer and the
      // exit's own both waited for, the first not taken for the end.
      {"an earlier answer first",
       {{50, "\x1b[2;2R\x1b[?1;2c"}, {300, "\x1b[30;1R\x1b[?1;2c"}},
       true,
       350,
       850,
       kLateInputPatience,
       1},
      {"the earlier answer only", {{50, "\x1b[2;2R\x1b[?1;2c"}}, false, 290, 800, 300, 1},
  };
  for (const Case& c : cases) {
    Pty pty;
    if (!OpenRawPty(pty)) return MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
    std::string asked;
    std::thread farEnd([&] { asked = Answer(pty.master, c.pieces); });
    const auto start = Clock::now();
    const bool answered = DrainLateInput(pty.slave, {c.patienceMs, c.owedEarlier});
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    farEnd.join();
    EXPECT_EQ(asked, "\x1b[6n\x1b[c") << c.what;
    EXPECT_EQ(answered, c.answered) << c.what;
    EXPECT_GE(took, c.leastMs) << c.what;
    EXPECT_LE(took, c.mostMs) << c.what;
    EXPECT_FALSE(InputWaiting(pty.slave)) << c.what << ": left for the shell";
  }
}

// Asked at the start, the answers and the keys around them are the caller's,
// and what comes after the answer stays in the input for the program.
TEST(LateInput, AskingKeepsWhatCameAndLeavesWhatFollows) {
  Pty pty;
  if (!OpenRawPty(pty)) return MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
  std::string asked;
  std::thread farEnd([&] {
    asked = Answer(pty.master, {{50, "jk\x1b[30;1R"}, {50, "\x1b[?1;2c"}, {300, "z"}});
  });
  const TerminalReply reply = AskTerminal(pty.slave, "\x1b[6n");
  farEnd.join();
  EXPECT_EQ(asked, "\x1b[6n\x1b[c");
  EXPECT_TRUE(reply.answered);
  EXPECT_EQ(reply.bytes, "jk\x1b[30;1R\x1b[?1;2c");
  char byte = 0;
  EXPECT_TRUE(InputWaiting(pty.slave));
  EXPECT_EQ(read(pty.slave, &byte, 1), 1);
  EXPECT_EQ(byte, 'z');
}

TEST(LateInput, TheAnswerIsFoundWhereverItStands) {
  struct Case {
    std::string_view seen;
    std::size_t end;
  };
  const Case cases[] = {
      {"\x1b[?1;2c", 7},
      {"x\x1b[5;1R\x1b[?64;1;2;6;9;15;18;21;22c", 33},
      {"\x1b[?6c\x1b[?1;2c", 5},                // the first
      {"\x1b[?1;2", std::string_view::npos},    // not yet whole
      {"\x1b[30;1R", std::string_view::npos},   // a position only
      {"\x1b[?1049c", 8},                       // any parameters
      {"\x1b[?1x;2c", std::string_view::npos},  // no answer
      {"\x1b\x1b[?2c", 6},
  };
  for (const Case& c : cases) EXPECT_EQ(EndOfDeviceAttributes(c.seen), c.end) << c.seen.substr(1);
}

// The whole exit on a pseudo-terminal that answers 400 ms late: after the
// program has given the terminal back nothing waits in it for the shell.
int FarewellThenLookAtTheInput() {
  ScreenMemory.At(1, 1).character = 'A';
  ReadKey();
  WriteText("bye\r\n");
  CloseConsole(true);
  std::this_thread::sleep_for(std::chrono::milliseconds(600));  // the answer is in by then
  const int tty = open("/dev/tty", O_RDONLY | O_NOCTTY);
  // Given back, the terminal edits lines: a line without its end never reads
  // as waiting, so look without line editing.
  termios settings{};
  tcgetattr(tty, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ICANON);
  tcsetattr(tty, TCSANOW, &settings);
  const bool waiting = tty < 0 || InputWaiting(tty);
  if (tty >= 0) close(tty);
  return waiting ? 101 : 100;
}

// An ending signal during the wait for a terminal that never answers ends
// the wait at once, and stays pending for the device to end the program.
TEST(LateInput, AnEndingSignalEndsTheWaitAtOnce) {
  Pty pty;
  if (!OpenRawPty(pty)) return MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
  ASSERT_TRUE(InstallTerminalSignals());
  std::thread farEnd([&] {
    Answer(pty.master, {});
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    kill(getpid(), SIGTERM);
  });
  const auto start = Clock::now();
  const bool answered = DrainLateInput(pty.slave, {20000, 0}, SignalWakeDescriptor());
  const auto took =
      std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  farEnd.join();
  const PendingSignals pending = TakePendingSignals();
  RemoveTerminalSignals();
  EXPECT_FALSE(answered);
  EXPECT_LT(took, 10000);  // 20 s without the signal; about 100 ms with it
  EXPECT_EQ(pending.endSignal, SIGTERM);
}

// The whole exit: a SIGTERM that came as the program returned, on a
// terminal that never answers, is the program's status, 128 + 15, at once.
int SignalledAsItEnds() {
  ScreenMemory.At(1, 1).character = 'A';
  ReadKey();
  raise(SIGTERM);  // noted by the handler; the close waits next
  return 0;
}

TEST(LateInput, AnEndingSignalAtTheExitIsTheStatus) {
  PtyTerminal mute;
  mute.answers = false;
  const PtyRun run = RunOnPty(SignalledAsItEnds, mute);
  EXPECT_EQ(run.status, 128 + SIGTERM) << run.error;
}

TEST(LateInput, AnExitOnASlowTerminalLeavesNoAnswerForTheShell) {
  PtyTerminal slow;
  slow.answerDelayMs = 400;
  const PtyRun run = RunOnPty(FarewellThenLookAtTheInput, slow);
  EXPECT_EQ(run.status, 100) << run.error;
  EXPECT_NE(run.terminal.find("bye"), std::string::npos);
}

}  // namespace
