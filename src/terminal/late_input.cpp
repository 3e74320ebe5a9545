#include "terminal/late_input.h"

#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "terminal/monotonic_clock.h"
#include "terminal/signal_wake.h"
#include "terminal/terminal_wait.h"

namespace {

// The position first: a terminal answers it (ESC [ row ; column R) before
// the device attributes, so that answer is read and thrown away with the rest.
constexpr std::string_view kPositionQuestion = "\x1b[6n";
// How far back of a new read a device attributes' answer may have begun.
constexpr std::size_t kLongestAnswer = 64;

bool WriteAll(int terminal, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(terminal, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written == 0 || errno != EINTR) {
      return false;  // a terminal that is gone answers nothing
    }
  }
  return true;
}

bool IsParameter(char c) {
  return (c >= '0' && c <= '9') || c == ';';
}

}  // namespace

std::size_t EndOfDeviceAttributes(std::string_view seen) {
  for (auto at = seen.find("\x1b[?"); at != std::string_view::npos;
       at = seen.find("\x1b[?", at + 1)) {
    std::size_t end = at + 3;
    while (end < seen.size() && IsParameter(seen[end])) ++end;
    if (end < seen.size() && seen[end] == 'c') return end + 1;
  }
  return std::string_view::npos;
}

TerminalReply AskTerminal(int terminal, std::string_view questions, int patienceMs, int owedEarlier,
                          int wake) {
  TerminalReply reply;
  if (!WriteAll(terminal, std::string(questions) + std::string(kAttributesQuestion))) return reply;
  const Milliseconds end = MonotonicNow() + patienceMs;
  int owed = owedEarlier + 1;
  std::size_t counted = 0;  // just past the last answer counted
  while (owed > 0) {
    const Milliseconds left = end - MonotonicNow();
    if (left <= 0) break;
    const WaitOutcome outcome = WaitForInput(terminal, wake, static_cast<int>(left));
    if (outcome.kind == WaitOutcome::Kind::Woken && EndingSignalArrived()) break;
    if (outcome.kind == WaitOutcome::Kind::Interrupted ||
        outcome.kind == WaitOutcome::Kind::Woken) {
      continue;
    }
    if (outcome.kind != WaitOutcome::Kind::Terminal) break;
    char bytes[256];
    const ssize_t got = read(terminal, bytes, sizeof bytes);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    const std::size_t before = reply.bytes.size();
    reply.bytes.append(bytes, static_cast<std::size_t>(got));
    // An answer cut by a read began at most kLongestAnswer bytes back; keys
    // typed meanwhile are not answers.
    counted = std::max(counted, before > kLongestAnswer ? before - kLongestAnswer : 0);
    while (owed > 0) {
      const std::size_t at = EndOfDeviceAttributes(std::string_view(reply.bytes).substr(counted));
      if (at == std::string_view::npos) break;
      counted += at;
      --owed;
    }
  }
  reply.answered = owed == 0;
  if (wake >= 0) WakeForPendingSignals();
  return reply;
}

bool DrainLateInput(int terminal, LateInputWait wait, int wake) {
  const bool answered =
      AskTerminal(terminal, kPositionQuestion, wait.patienceMs, wait.owedEarlier, wake).answered;
  tcflush(terminal, TCIFLUSH);
  return answered;
}
