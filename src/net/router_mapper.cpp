/*
 * Forks a child that gets the port mapping and holds it, while the parent picks up its one-line
 * report without blocking. The report pipe carries that line; on the control pipe only the end
 * matters, and it tells the child to remove the mapping. Start sets both up, Watch and Serve take
 * the line in during the program's waits, Settle waits for it directly, and Finish closes both
 * pipes and collects the child. A descriptor of -1 is closed, and report_ at -1 also means that no
 * line is awaited.
 */
#include "net/router_mapper.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>

#include "net/router_protocols.h"
#include "net/seams.h"

namespace {

// The -1 makes a second call harmless: the number may by then belong to another open file.
void CloseIfOpen(int& fd) {
  if (fd >= 0) close(fd);
  fd = -1;
}

// The child leaves the terminal, its signals and every descriptor but its
// two pipes to the host: it ends only when the control pipe does.
void DetachChild(int keepA, int keepB) {
  // fork hands down the parent's handlers and its blocked signals. Both are undone here, and then
  // the signals that a terminal or a broken pipe would send are ignored.
  for (int number = 1; number < NSIG; ++number) std::signal(number, SIG_DFL);
  for (const int number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGTSTP, SIGTTIN, SIGTTOU}) {
    std::signal(number, SIG_IGN);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  setsid();
  rlimit limit{};
  // The cap keeps the closing loop short where the limit is huge; 1024 serves when there is no
  // limit or it cannot be read.
  const long most = getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                        ? static_cast<long>(std::min<rlim_t>(limit.rlim_cur, 65536))
                        : 1024;
  // A copy left open here would live as long as the child: a listening socket, for one, would keep
  // its port in use.
  for (int fd = 3; fd < most; ++fd) {
    if (fd != keepA && fd != keepB) close(fd);
  }
  const int null = open("/dev/null", O_RDWR);
  if (null >= 0) {
    for (int fd = 0; fd <= 2; ++fd) dup2(null, fd);
    // `null` may itself have landed on 0, 1 or 2, and must then stay open.
    if (null > 2) close(null);
  }
}

void WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t wrote = write(fd, text.data() + done, text.size() - done);
    if (wrote < 0 && errno == EINTR) continue;
    // Given up without a word: with SIGPIPE ignored, a parent that has gone shows as a failed
    // write, and the mapping must still be removed afterwards.
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

[[noreturn]] void RunChild(int port, int report, int control) {
  DetachChild(report, control);
  const int lease = static_cast<int>(RouterLease().count());
  HeldMapping held;
  const RouterOutcome outcome = MapOnRouter(port, lease, held);
  WriteAll(report, RouterReportLine(outcome));
  close(report);
  // Held until the host lets go or is gone; renewed at half the lease.
  for (;;) {
    pollfd watch{control, POLLIN, 0};
    // With no mapping, or a permanent one, there is nothing to renew and poll waits without end.
    // Otherwise half the lease in milliseconds: 3600 seconds give 1800000, and a lease of 1 is
    // held to one second, as 0 would spin.
    const int timeout =
        held.protocol.empty() || held.permanent ? -1 : std::max(1, lease / 2) * 1000;
    const int ready = poll(&watch, 1, timeout);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) {
      RenewOnRouter(held, lease);
      continue;
    }
    std::array<char, 64> drained{};
    // What the bytes say is of no interest; the end of the pipe or a read error leaves the loop.
    if (ready > 0 && read(control, drained.data(), drained.size()) > 0) continue;
    break;
  }
  if (!held.protocol.empty()) RemoveFromRouter(held);
  // Not exit: that would run the parent's exit handlers and flush its copied output buffers a
  // second time.
  _exit(0);
}

}  // namespace

RouterMapper::~RouterMapper() {
  // No patience: the pipes are closed and the child is looked at once, then it removes the mapping
  // by itself.
  Finish(0);
}

void RouterMapper::Start(int port) {
  outcome_ = {};
  if (!RouterProtocolsBuiltIn()) {
    outcome_.kind = RouterOutcome::Off;
    return;
  }
  int report[2];
  int control[2];
  if (pipe(report) != 0) {
    outcome_.kind = RouterOutcome::Off;
    return;
  }
  if (pipe(control) != 0) {
    close(report[0]);
    close(report[1]);
    outcome_.kind = RouterOutcome::Off;
    return;
  }
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    // A writing end left in the child would keep the control pipe from ever ending.
    close(control[1]);
    RunChild(port, report[1], control[0]);
  }
  // While the parent held this writing end, it would not see the report pipe end if the child died
  // silently.
  close(report[1]);
  close(control[0]);
  if (child < 0) {
    close(report[0]);
    close(control[1]);
    outcome_.kind = RouterOutcome::Off;
    return;
  }
  fcntl(report[0], F_SETFD, FD_CLOEXEC);
  fcntl(report[0], F_SETFL, O_NONBLOCK);
  // DOSBox must not hold the control pipe open: the child would outlive us.
  fcntl(control[1], F_SETFD, FD_CLOEXEC);
  child_ = child;
  report_ = report[0];
  control_ = control[1];
}

void RouterMapper::Watch(std::vector<BackgroundWatch>& watches) {
  // Offered only until the line is in: a pipe at its end is ready at every poll and would keep the
  // waits from sleeping.
  if (report_ >= 0) watches.push_back({report_, false});
}

bool RouterMapper::Serve(std::int64_t) {
  if (report_ < 0) return false;
  std::array<char, 256> buffer{};
  const ssize_t got = read(report_, buffer.data(), buffer.size());
  if (got < 0 && (errno == EAGAIN || errno == EINTR)) return false;
  // A line can come in pieces, which gather here until its newline.
  if (got > 0) partial_.append(buffer.data(), static_cast<std::size_t>(got));
  const std::size_t newline = partial_.find('\n');
  if (newline == std::string::npos && got > 0 && partial_.size() < 256) return false;
  // A line, or the pipe's end, or too much: the child has said all it will.
  CloseIfOpen(report_);
  // Text without a newline was cut short and is not parsed; it becomes the Failed outcome below,
  // as does a line the reader refuses.
  const std::optional<RouterOutcome> read =
      newline == std::string::npos
          ? std::nullopt
          : ReadRouterReport(std::string_view(partial_).substr(0, newline));
  RouterOutcome outcome;
  outcome.kind = RouterOutcome::Failed;
  outcome.detail = "the mapping's process ended without a word";
  if (read) outcome = *read;
  const bool changed = outcome != outcome_;
  outcome_ = outcome;
  return changed;
}

void RouterMapper::Settle(int ms) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
  while (report_ >= 0) {
    // The end is fixed once, so interrupted polls and partial lines do not lengthen the wait.
    // Rounding up turns 0.4 ms into 1 rather than 0, and leaving at 0 or less keeps a negative
    // timeout, which means forever, from poll.
    const auto left =
        std::chrono::ceil<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return;
    pollfd watch{report_, POLLIN, 0};
    if (poll(&watch, 1, static_cast<int>(left.count())) > 0) Serve(0);
  }
}

void RouterMapper::Finish(int patienceMs) {
  CloseIfOpen(report_);
  // Must come before the wait, as this is what makes the child end.
  CloseIfOpen(control_);
  if (child_ < 0) return;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(patienceMs);
  for (;;) {
    const pid_t ended = waitpid(child_, nullptr, WNOHANG);
    if (ended == child_ || (ended < 0 && errno != EINTR)) break;
    if (std::chrono::steady_clock::now() >= end) break;
    usleep(5000);
  }
  // Forgotten even if it is still running when patience is up; it goes on to remove the mapping.
  child_ = -1;
}
