#include "support/memory_terminal.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <utility>

MemoryTerminal::MemoryTerminal(TerminalSize size, bool jobControl)
    : size_(size), jobControl_(jobControl) {}

void MemoryTerminal::Queue(Event event, Milliseconds after) {
  // Delays add up from zero, not from now_: after 10 and then 5 the events are due at 10 and 15.
  queuedUntil_ += after;
  event.at = queuedUntil_;
  events_.push_back(std::move(event));
}

void MemoryTerminal::Type(std::string_view bytes, Milliseconds after) {
  Queue({0, std::string(bytes), {}}, after);
}

void MemoryTerminal::Resize(int columns, int rows, Milliseconds after) {
  Queue({0, {}, {columns, rows}}, after);
}

void MemoryTerminal::Signal(int signal, Milliseconds after) {
  Queue({0, {}, {}, signal}, after);
}

// As the handlers of the terminal's signal module note them.
void MemoryTerminal::Raise(int signal) {
  switch (signal) {
    case SIGINT:
      pending_.breakKey = true;
      break;
    case SIGTSTP:
      pending_.stop = true;
      break;
    case SIGCONT:
      pending_.continued = true;
      break;
    case SIGWINCH:
      pending_.resized = true;
      break;
    default:
      // The first ending signal is kept until TakeSignals clears it; later ones do not replace it.
      if (pending_.endSignal == 0) pending_.endSignal = signal;
  }
}

PortInput MemoryTerminal::Wait(std::optional<Milliseconds> deadline) {
  // The order of the conditions makes looks_ count just the looks without waiting; raiseAtLook_
  // left at 0 matches none, as the count starts at 1.
  if (deadline && *deadline <= now_ && ++looks_ == raiseAtLook_) {
    Raise(raiseSignal_);
    return {PortInput::Kind::Woken};
  }
  // A look without waiting finds nothing yet; a wait finds the hang-up.
  const bool look = deadline && *deadline <= now_;
  if (events_.empty()) return {look ? PortInput::Kind::TimedOut : PortInput::Kind::Ended};
  const Event next = events_.front();
  // What arrived while the program was busy is there to read, however late
  // it looks, as bytes in a terminal's buffer are.
  if (deadline && next.at > std::max(*deadline, now_)) {
    // The clock moves to the deadline, not to the event: from 20, with a deadline of 50 and an
    // event due at 70, it stops at 50. From 80 the same event would have been delivered.
    now_ = std::max(now_, *deadline);
    return {PortInput::Kind::TimedOut};
  }
  events_.pop_front();
  now_ = std::max(now_, next.at);
  if (next.size.columns > 0) {
    size_ = next.size;
    Raise(SIGWINCH);
  }
  if (next.signal != 0) Raise(next.signal);
  if (next.bytes.empty()) return {PortInput::Kind::Woken};
  // Kept in a member, as next ends with this call.
  read_ = next.bytes;
  return {PortInput::Kind::Bytes, read_};
}

bool MemoryTerminal::Write(std::string_view bytes) {
  if (writeError_ != 0) {
    errno = writeError_;
    return false;
  }
  now_ += writeTime_;
  writes_.emplace_back(bytes);
  return true;
}

PendingSignals MemoryTerminal::TakeSignals() {
  return std::exchange(pending_, PendingSignals{});
}

std::string MemoryTerminal::EnterFullScreen(const TerminalCapabilities& capabilities) {
  leaveBytes_ = capabilities.leaveAltScreen;
  fullScreen_ = true;
  return capabilities.enterAltScreen;
}

void MemoryTerminal::LeaveFullScreen() {
  if (!fullScreen_) return;
  // Goes through Write, so it is recorded and takes time; the entering bytes are just returned to
  // the caller.
  Write(leaveBytes_);
  fullScreen_ = false;
}

bool MemoryTerminal::InstallSignals() {
  signalsInstalled_ = true;
  return true;
}

// The shell stops the program and, at fg, continues it with SIGCONT.
void MemoryTerminal::StopProcessGroup() {
  ++stops_;
  rawWhileStopped_ = raw_;
  fullScreenWhileStopped_ = fullScreen_;
  Raise(SIGCONT);
}
