/*
 * Forks a child onto a new pseudo-terminal and plays the terminal from the parent in a single poll
 * loop. Each pass sends the answers that are due, types the key if its moment has come, then
 * records new output and works out the answers to it. Standard error and the exit status are
 * collected after the loop.
 */
#include "support/pty_program.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <utility>

#include "support/required_tool.h"
#include "support/terminal_answers.h"
#include "terminal/run_on_terminal.h"

namespace {

using Clock = std::chrono::steady_clock;

void SetOrUnset(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

[[noreturn]] void RunChild(const std::string& slaveName, int errors, int (*program)(),
                           const PtyTerminal& terminal) {
  // Only a session leader without a controlling terminal can take one with TIOCSCTTY, so this
  // comes first.
  setsid();
  const int slave = open(slaveName.c_str(), O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(90);
  winsize size{static_cast<unsigned short>(terminal.rows),
               static_cast<unsigned short>(terminal.columns), 0, 0};
  ioctl(slave, TIOCSWINSZ, &size);
  dup2(errors, 2);
  setenv("TERM", terminal.term, 1);
  setenv("LC_ALL", terminal.locale, 1);
  setenv("LANG", terminal.locale, 1);
  unsetenv("LC_CTYPE");
  SetOrUnset("NO_COLOR", terminal.noColour);
  SetOrUnset("COLORTERM", terminal.colourTerm);
  SetOrUnset("FSTARTER_PALETTE", terminal.palette);
  // _exit skips the exit handlers and stdio buffers inherited from the test process, which would
  // otherwise run and be flushed twice.
  _exit(RunOnTerminal(program));
}

}  // namespace

PtyRun RunOnPty(int (*program)(), const PtyTerminal& terminal) {
  PtyRun run;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
    return run;
  }
  const std::string slaveName = ptsname(master);
  int errors[2];
  if (pipe(errors) != 0) return run;
  const pid_t child = fork();
  if (child == 0) {
    close(master);  // or the terminal would not hang up when the test lets go of it
    close(errors[0]);
    RunChild(slaveName, errors[1], program, terminal);
  }
  // While this copy of the write end stayed open, the reading of errors[0] below would never reach
  // its end.
  close(errors[1]);
  TerminalAnswers answers(terminal.columns, terminal.rows, terminal.ambiguousWide);
  std::deque<std::pair<Clock::time_point, std::string>> due;  // answers not yet sent
  bool keySent = false;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (Clock::now() < end) {
    while (!due.empty() && due.front().first <= Clock::now()) {
      (void)!write(master, due.front().second.data(), due.front().second.size());
      due.pop_front();
    }
    // The whole output is searched, so a sequence split between two reads is still found. A write
    // that fails or falls short leaves keySent false, and the next pass tries again.
    if (!keySent && terminal.typedAfterAnswers && due.empty() &&
        run.terminal.find("\x1b[?25h") != std::string::npos) {
      keySent = write(master, terminal.typed.data(), terminal.typed.size()) ==
                static_cast<ssize_t>(terminal.typed.size());
    }
    int timeout = 100;
    if (!due.empty()) {
      const auto left =
          std::chrono::ceil<std::chrono::milliseconds>(due.front().first - Clock::now());
      // An answer due in 30 ms gives 30, one due in 250 ms gives 100, an overdue one 0. Rounding
      // up avoids spinning through the last fraction of a millisecond.
      timeout = std::clamp(static_cast<int>(left.count()), 0, timeout);
    }
    pollfd ready{master, POLLIN, 0};
    if (poll(&ready, 1, timeout) <= 0) continue;
    char bytes[4096];
    const ssize_t got = read(master, bytes, sizeof bytes);
    // On Linux this read fails with EIO, rather than returning 0, once the program's end is
    // closed.
    if (got <= 0) break;  // the child has closed the terminal
    const std::string_view chunk(bytes, static_cast<std::size_t>(got));
    run.terminal.append(chunk);
    if (!keySent && !terminal.typedAfterAnswers &&
        run.terminal.find("\x1b[?25h") != std::string::npos) {
      keySent = write(master, terminal.typed.data(), terminal.typed.size()) ==
                static_cast<ssize_t>(terminal.typed.size());
    }
    std::string answer = answers.To(chunk);
    if (!answer.empty() && terminal.answers) {
      due.emplace_back(Clock::now() + std::chrono::milliseconds(terminal.answerDelayMs),
                       std::move(answer));
    }
  }
  // Hangs up on a child still running after the ten seconds; done before the reads below, which
  // wait until the pipe's write end is closed.
  close(master);
  char chunk[512];
  for (ssize_t got; (got = read(errors[0], chunk, sizeof chunk)) > 0;) {
    run.error.append(chunk, static_cast<std::size_t>(got));
  }
  close(errors[0]);
  int status = 0;
  // A child ended by a signal leaves the status at -1.
  if (waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  return run;
}
