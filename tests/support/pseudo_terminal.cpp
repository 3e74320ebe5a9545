/*
 * Gives a test both ends of a pseudo-terminal. The pair is opened before the fork, the child takes
 * the slave end, and the parent plays the terminal on the master until a read brings nothing more
 * or the time is up.
 */
#include "support/pseudo_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>

#include "support/required_tool.h"

PseudoTerminal OpenPseudoTerminal() {
  PseudoTerminal terminal;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
    if (master >= 0) close(master);
    MissingTool("a pseudo-terminal", "mount devpts on /dev/pts");
    return terminal;
  }
  terminal.master = master;
  terminal.slaveName = ptsname(master);
  return terminal;
}

int TakePseudoTerminal(const PseudoTerminal& terminal) {
  close(terminal.master);
  // TIOCSCTTY is granted only to a session leader that has no controlling terminal yet, so setsid
  // must come before it.
  setsid();
  const int slave = open(terminal.slaveName.c_str(), O_RDWR);
  if (slave < 0 || ioctl(slave, TIOCSCTTY, 0) != 0) _exit(90);
  return slave;
}

std::string PlayTerminal(int master, const std::function<bool(const std::string&)>& ready,
                         std::string_view typed, std::string_view cursorReport) {
  std::string seen;
  std::size_t queriesAnswered = 0;
  bool typedYet = false;
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < end) {
    pollfd waiting{master, POLLIN, 0};
    // The short wait lets the loop look at the deadline again even when the child stays silent.
    if (poll(&waiting, 1, 100) <= 0) continue;
    char bytes[4096];
    const ssize_t got = read(master, bytes, sizeof bytes);
    if (got <= 0) break;  // the child has closed the terminal
    seen.append(bytes, static_cast<std::size_t>(got));
    if (!typedYet && ready(seen)) {
      typedYet = write(master, typed.data(), typed.size()) == static_cast<ssize_t>(typed.size());
    }
    // Queries are counted over everything received, so one split between two reads is still found.
    // With 2 answered and 3 now in the text, one more report is sent.
    std::size_t queries = 0;
    for (auto at = seen.find("\x1b[6n"); at != std::string::npos;
         at = seen.find("\x1b[6n", at + 1)) {
      ++queries;
    }
    for (; queriesAnswered < queries; ++queriesAnswered) {
      (void)!write(master, cursorReport.data(), cursorReport.size());
    }
  }
  return seen;
}
