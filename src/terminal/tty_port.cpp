#include "terminal/tty_port.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "terminal/terminal_signals.h"

Milliseconds TtyPort::Now() {
  return MonotonicNow();
}

PortInput TtyPort::Wait(std::optional<Milliseconds> deadline) {
  const int timeout =
      deadline ? static_cast<int>(std::max<Milliseconds>(*deadline - Now(), 0)) : -1;
  pollfd ready[2] = {{Descriptor(), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
  const int count = poll(ready, 2, timeout);
  if (count < 0) {
    if (errno == EINTR) return {PortInput::Kind::Woken};
    return {PortInput::Kind::WaitFailed, {}, errno};
  }
  if (count == 0) return {PortInput::Kind::TimedOut};
  // POLLNVAL too: reading then fails and ends the program instead of a busy loop.
  if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) {
    return {PortInput::Kind::Woken};
  }
  const ssize_t got = read(Descriptor(), bytes_.data(), bytes_.size());
  if (got > 0) {
    return {PortInput::Kind::Bytes, {bytes_.data(), static_cast<std::size_t>(got)}};
  }
  if (got == 0 || TerminalGone(errno)) return {PortInput::Kind::Ended};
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
  kill(0, SIGTSTP);
  UseDefaultStopAction(false);
}
