/*
 * Turns one wait on the terminal and the signal wake-up descriptor, followed by at most one read,
 * into a single PortInput, and hands the clock and signal calls on to free functions.
 */
#include "terminal/tty_port.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>

#include "terminal/terminal_signals.h"
#include "terminal/terminal_wait.h"

Milliseconds TtyPort::Now() {
  return MonotonicNow();
}

PortInput TtyPort::Wait(std::optional<Milliseconds> deadline) {
  return WaitBeside(deadline, {});
}

PortInput TtyPort::WaitBeside(std::optional<Milliseconds> deadline,
                              std::span<const BackgroundWatch> beside) {
  // A deadline already past must give 0, which looks without waiting, since -1 means no limit:
  // deadline 100 at time 130 gives max(-30, 0) = 0.
  const int timeout =
      deadline ? static_cast<int>(std::max<Milliseconds>(*deadline - Now(), 0)) : -1;
  const WaitOutcome outcome =
      WaitForInput(Descriptor(), SignalWakeDescriptor(), timeout, TerminalWaitMethod(), beside);
  switch (outcome.kind) {
    case WaitOutcome::Kind::Terminal:
      break;
    case WaitOutcome::Kind::Woken:
    case WaitOutcome::Kind::Interrupted:
      return {PortInput::Kind::Woken};
    case WaitOutcome::Kind::TimedOut:
      return {PortInput::Kind::TimedOut};
    case WaitOutcome::Kind::Failed:
      return {PortInput::Kind::WaitFailed, {}, outcome.error};
  }
  const ssize_t got = read(Descriptor(), bytes_.data(), bytes_.size());
  if (got > 0) {
    return {PortInput::Kind::Bytes, {bytes_.data(), static_cast<std::size_t>(got)}};
  }
  // An end of input leaves errno unset, so got == 0 is tested before errno is consulted.
  if (got == 0 || TerminalGone(errno)) return {PortInput::Kind::Ended};
  // Readiness without bytes is no failure; it is reported like an interrupted wait.
  if (errno == EINTR || errno == EAGAIN) return {PortInput::Kind::Woken};
  return {PortInput::Kind::ReadFailed, {}, errno};
}

PendingSignals TtyPort::TakeSignals() {
  return TakePendingSignals();
}

bool TtyPort::InstallSignals() {
  return InstallTerminalSignals();
}

void TtyPort::RemoveSignals() {
  RemoveTerminalSignals();
}

bool TtyPort::JobControlAvailable() const {
  return ::JobControlAvailable();
}

void TtyPort::StopProcessGroup() {
  UseDefaultStopAction(true);
  // Pid 0 addresses the whole process group, this process included, so the default action must be
  // in force first; the line after runs once the program is continued.
  kill(0, SIGTSTP);
  UseDefaultStopAction(false);
}
