/*
 * Waits until the terminal, the wake descriptor or a background descriptor is ready, and reduces
 * the result to one WaitOutcome. The same wait exists on poll and on select, chosen by the method
 * passed in, and both end in Outcome. Nothing is read or written here, so a descriptor that was
 * ready stays ready for the next wait.
 */
#include "terminal/terminal_wait.h"

#include <poll.h>
#include <sys/select.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace {

WaitOutcome Outcome(int count, bool terminalReady) {
  if (count < 0) {
    if (errno == EINTR) return {WaitOutcome::Kind::Interrupted};
    return {WaitOutcome::Kind::Failed, errno};
  }
  if (count == 0) return {WaitOutcome::Kind::TimedOut};
  // The terminal wins when several are ready at once; the others are found by the next wait.
  return {terminalReady ? WaitOutcome::Kind::Terminal : WaitOutcome::Kind::Woken};
}

// A negative timeout waits without limit, and zero only looks.
WaitOutcome WaitWithPoll(int terminal, int wake, int timeoutMs, bool forWriting,
                         std::span<const BackgroundWatch> beside = {}) {
  const short wanted = forWriting ? POLLOUT : POLLIN;
  // A negative descriptor is skipped by poll itself.
  std::vector<pollfd> ready = {{terminal, wanted, 0}, {wake, POLLIN, 0}};
  for (const BackgroundWatch& watch : beside) {
    ready.push_back({watch.descriptor, static_cast<short>(watch.forWriting ? POLLOUT : POLLIN), 0});
  }
  const int count = poll(ready.data(), static_cast<nfds_t>(ready.size()), timeoutMs);
  // POLLNVAL too: the read or write then fails and ends the program instead
  // of a busy loop.
  const bool terminalReady = (ready[0].revents & (wanted | POLLHUP | POLLERR | POLLNVAL)) != 0;
  return Outcome(count, count > 0 && terminalReady);
}

WaitOutcome WaitWithSelect(int terminal, int wake, int timeoutMs, bool forWriting,
                           std::span<const BackgroundWatch> beside = {}) {
  // FD_SET beyond the set's size writes past its end.
  if (terminal < 0 || terminal >= FD_SETSIZE || wake >= FD_SETSIZE) {
    return {WaitOutcome::Kind::Failed, EINVAL};
  }
  fd_set readable;
  fd_set writable;
  FD_ZERO(&readable);
  FD_ZERO(&writable);
  FD_SET(terminal, forWriting ? &writable : &readable);
  if (wake >= 0) FD_SET(wake, &readable);
  // select wants the highest descriptor plus one: with 3, 5 and 9 it is given 10. A wake of -1
  // never raises it.
  int highest = std::max(terminal, wake);
  for (const BackgroundWatch& watch : beside) {
    if (watch.descriptor < 0 || watch.descriptor >= FD_SETSIZE) continue;  // never waited on
    FD_SET(watch.descriptor, watch.forWriting ? &writable : &readable);
    highest = std::max(highest, watch.descriptor);
  }
  timeval limit{};
  limit.tv_sec = timeoutMs / 1000;
  // 1500 ms becomes 1 s and 500000 µs. For a negative timeout the value is not used, as select
  // then gets a null pointer.
  limit.tv_usec = static_cast<decltype(limit.tv_usec)>(timeoutMs % 1000) * 1000;
  // A hang-up or an error counts as readable (and writable): the read or
  // write then tells which.
  const int count =
      select(highest + 1, &readable, &writable, nullptr, timeoutMs < 0 ? nullptr : &limit);
  // The sets are looked at only after a positive count, because a failed select leaves them
  // undefined.
  const bool terminalReady = count > 0 && FD_ISSET(terminal, forWriting ? &writable : &readable);
  return Outcome(count, terminalReady);
}

}  // namespace

// Decided when compiling; poll on macOS has long been unable to wait on terminal devices.
WaitMethod TerminalWaitMethod() {
#if defined(__APPLE__) || defined(FSTARTER_WAIT_WITH_SELECT)
  return WaitMethod::Select;
#else
  return WaitMethod::Poll;
#endif
}

WaitOutcome WaitForInput(int terminal, int wake, int timeoutMs, WaitMethod method,
                         std::span<const BackgroundWatch> beside) {
  return method == WaitMethod::Select ? WaitWithSelect(terminal, wake, timeoutMs, false, beside)
                                      : WaitWithPoll(terminal, wake, timeoutMs, false, beside);
}

WaitOutcome WaitForOutputRoom(int terminal, WaitMethod method) {
  // No wake descriptor and no time limit: a signal can end this wait only by interrupting it,
  // which is reported as Interrupted and not as a failure.
  return method == WaitMethod::Select ? WaitWithSelect(terminal, -1, -1, true)
                                      : WaitWithPoll(terminal, -1, -1, true);
}
