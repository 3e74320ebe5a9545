// The signal module in a child process, so that the test's own handlers
// stay as they are: which signals end the program, which stay ignored, and
// that removing the handlers puts back what was found.
#include "terminal/terminal_signals.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"

namespace {

// Every signal whose default action ends the process, beyond SIGTERM, SIGHUP,
// SIGQUIT and SIGPIPE, which the device tests cover.
std::vector<int> OtherEndingSignals() {
  std::vector<int> signals = {SIGUSR2, SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU};
#ifdef __linux__
  signals.insert(signals.end(), {SIGIO, SIGPWR});
#endif
#if defined(__linux__) && defined(SIGSTKFLT)  // not on MIPS, SPARC or Alpha
  signals.push_back(SIGSTKFLT);
#endif
#ifdef SIGRTMIN
  for (int signal = SIGRTMIN; signal <= SIGRTMAX; ++signal) signals.push_back(signal);
#endif
  return signals;
}

void (*Disposition(int signal))(int) {
  struct sigaction current {};
  sigaction(signal, nullptr, &current);
  return current.sa_handler;
}

// What the child found wrong, one line each.
std::string Check() {
  std::string wrong;
  signal(SIGUSR1, SIG_IGN);  // as nohup or a shell leaves a signal for its children
  if (!InstallTerminalSignals()) return "cannot install\n";
  for (int signal : OtherEndingSignals()) {
    raise(signal);  // with the default action still there, this ends the child
    if (TakePendingSignals().endSignal != signal) {
      wrong += "signal " + std::to_string(signal) + " is not an ending signal\n";
    }
  }
  if (Disposition(SIGUSR1) != SIG_IGN) wrong += "SIGUSR1, ignored at start, is caught\n";
  if (Disposition(SIGXFSZ) != SIG_IGN) wrong += "SIGXFSZ is not ignored\n";
  RemoveTerminalSignals();
  if (Disposition(SIGUSR1) != SIG_IGN) wrong += "SIGUSR1 is not ignored after removal\n";
  for (int signal : OtherEndingSignals()) {
    if (Disposition(signal) != SIG_DFL) wrong += "signal " + std::to_string(signal) + " kept\n";
  }
  if (Disposition(SIGXFSZ) != SIG_DFL) wrong += "SIGXFSZ is still ignored after removal\n";
  return wrong;
}

TEST(TerminalSignals, EveryEndingSignalIsCaughtAndWhatWasIgnoredStaysIgnored) {
  const ChildRun run = RunInChild(Check);
  ASSERT_TRUE(run.Exited()) << "the child was ended by signal " << run.Signal() << "\n"
                            << run.report;
  const std::string& wrong = run.report;
  EXPECT_EQ(wrong, "");
}

// More signals than the wake-up pipe holds bytes (64 KiB on Linux): with a
// blocking write end the handler would wait forever on the full pipe.
int FloodTheWakePipe() {
  if (!InstallTerminalSignals()) return 1;
  const int wake = SignalWakeDescriptor();
  if ((fcntl(wake, F_GETFD) & FD_CLOEXEC) == 0) return 2;  // a launcher would inherit it
  if ((fcntl(wake, F_GETFL) & O_NONBLOCK) == 0) return 3;  // the drain would wait
  for (int i = 0; i < 100000; ++i) raise(SIGWINCH);
  if (!TakePendingSignals().resized) return 4;
  char byte = 0;
  if (read(wake, &byte, 1) != -1 || errno != EAGAIN) return 5;  // drained, and it says so
  return 0;
}

TEST(TerminalSignals, TheWakePipeNeverBlocksAHandlerAndStaysWithTheProgram) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(FloodTheWakePipe());
  int status = 0;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  pid_t done = 0;
  while ((done = waitpid(child, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (done == 0) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    FAIL() << "a handler blocked on the full wake-up pipe";
  }
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "1: no pipe, 2: inherited, 3: blocking drain, "
                                       "4: the resize lost, 5: not drained";
}

}  // namespace
