// Both ways of waiting on the terminal, on a real pseudo-terminal: what the
// key loop needs of them (a deadline that passes with no key, for a lone ESC;
// a signal's wake-up; bytes, and a hang-up, that end the wait). Select is what
// macOS builds use; Linux runs it here beside poll.
#include "terminal/terminal_wait.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/select.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "support/required_tool.h"

namespace {

using Kind = WaitOutcome::Kind;
using std::chrono::milliseconds;
using std::chrono::steady_clock;

// A pseudo-terminal (the terminal's side is `master`, the program's
// `terminal`) and a pipe standing in for the signal module's.
class TerminalWait : public ::testing::TestWithParam<WaitMethod> {
 protected:
  void SetUp() override {
    master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
      return MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
    }
    terminal = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios raw{};  // as the program's: each byte readable as it comes
    ASSERT_EQ(tcgetattr(terminal, &raw), 0);
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);
    ASSERT_EQ(pipe(wake), 0);
  }
  void TearDown() override {
    for (const int fd : {master, terminal, wake[0], wake[1]}) {
      if (fd >= 0) close(fd);
    }
  }
  int master = -1;
  int terminal = -1;
  int wake[2] = {-1, -1};
};

TEST_P(TerminalWait, TheDeadlinePassesWhenNothingArrives) {
  const auto start = steady_clock::now();
  EXPECT_EQ(WaitForInput(terminal, wake[0], 30, GetParam()).kind, Kind::TimedOut);
  const auto waited = steady_clock::now() - start;
  EXPECT_GE(waited, milliseconds(29));
  EXPECT_LT(waited, milliseconds(2000));
  EXPECT_EQ(WaitForInput(terminal, wake[0], 0, GetParam()).kind, Kind::TimedOut);
}

// A signal during a wait without a deadline (no key pending): the wake-up
// pipe ends it, as SIGTERM or a resize must.
TEST_P(TerminalWait, TheWakeUpPipeEndsAWaitWithoutDeadline) {
  std::thread signal([this] {
    std::this_thread::sleep_for(milliseconds(20));
    (void)!write(wake[1], "", 1);
  });
  const WaitOutcome outcome = WaitForInput(terminal, wake[0], -1, GetParam());
  signal.join();
  EXPECT_EQ(outcome.kind, Kind::Woken);
}

TEST_P(TerminalWait, BytesAndAHangUpAreTheTerminals) {
  ASSERT_EQ(write(master, "\x1b", 1), 1);
  (void)!write(wake[1], "", 1);
  // Both ready: the terminal first, so its bytes are read.
  EXPECT_EQ(WaitForInput(terminal, wake[0], 1000, GetParam()).kind, Kind::Terminal);
  char byte = 0;
  ASSERT_EQ(read(terminal, &byte, 1), 1);
  EXPECT_EQ(WaitForInput(terminal, -1, 0, GetParam()).kind, Kind::TimedOut);
  close(master);
  master = -1;
  EXPECT_EQ(WaitForInput(terminal, -1, 1000, GetParam()).kind, Kind::Terminal);
  EXPECT_EQ(WaitForOutputRoom(terminal, GetParam()).kind, Kind::Terminal);
}

INSTANTIATE_TEST_SUITE_P(BothMethods, TerminalWait,
                         ::testing::Values(WaitMethod::Poll, WaitMethod::Select),
                         [](const auto& method) {
                           return method.param == WaitMethod::Poll ? "Poll" : "Select";
                         });

// select's sets hold descriptors below FD_SETSIZE only; one beyond is refused
// rather than written past the set's end.
TEST(TerminalWaitWithSelect, RefusesADescriptorBeyondTheSet) {
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &limit), 0);
  const rlimit found = limit;
  if (limit.rlim_max != RLIM_INFINITY && limit.rlim_max <= FD_SETSIZE) {
    GTEST_SKIP() << "this user may not open descriptors beyond FD_SETSIZE";
  }
  limit.rlim_cur = FD_SETSIZE + 1;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  const int high = dup2(ends[0], FD_SETSIZE);
  ASSERT_EQ(high, FD_SETSIZE);
  (void)!write(ends[1], "x", 1);
  const WaitOutcome outcome = WaitForInput(high, -1, 0, WaitMethod::Select);
  EXPECT_EQ(outcome.kind, Kind::Failed);
  EXPECT_EQ(outcome.error, EINVAL);
  EXPECT_EQ(WaitForInput(ends[0], high, 0, WaitMethod::Select).kind, Kind::Failed);
  EXPECT_EQ(WaitForInput(high, -1, 0, WaitMethod::Poll).kind, Kind::Terminal);
  for (const int fd : {high, ends[0], ends[1]}) close(fd);
  setrlimit(RLIMIT_NOFILE, &found);
}

// The CMake option reaches the program: a build made to test select waits
// with it everywhere, the pty and tmux tests included.
TEST(TerminalWaitMethodOfThisBuild, IsTheOneConfigured) {
#if defined(__APPLE__) || defined(FSTARTER_WAIT_WITH_SELECT)
  EXPECT_EQ(TerminalWaitMethod(), WaitMethod::Select);
#else
  EXPECT_EQ(TerminalWaitMethod(), WaitMethod::Poll);
#endif
}

}  // namespace
