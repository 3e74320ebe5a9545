// Waiting on the terminal, and on the signal module's wake-up pipe beside it.
//
// poll where it serves; select where it cannot: macOS's poll answers POLLNVAL
// for a terminal device at once, so a wait there would spin, or a lone ESC, a
// resize or SIGTERM would wait for the next key. Builds for macOS wait with
// select; the CMake option FSTARTER_WAIT_WITH_SELECT makes any build do so,
// so that the program's terminal tests run through select on Linux too.
#pragma once

#include <cstdint>
#include <span>

#include "console/background_work.h"

enum class WaitMethod : std::uint8_t { Poll, Select };

// The method this build waits with.
WaitMethod TerminalWaitMethod();

struct WaitOutcome {
  enum class Kind : std::uint8_t {
    Terminal,  // the terminal can be read: bytes, an end or an error
    Woken,     // only the wake-up descriptor can be read
    TimedOut,
    Interrupted,  // a signal arrived during the wait (EINTR)
    Failed,       // `error` says why
  };
  Kind kind = Kind::Failed;
  int error = 0;
};

// Waits until `terminal` or `wake` (-1: none) can be read, or one of
// `beside` is ready as it asks, at most `timeoutMs` milliseconds (-1: as long
// as it takes). The terminal counts first when both can; a descriptor of
// `beside` that is ready is Woken. A terminal or wake-up descriptor select
// cannot hold (FD_SETSIZE and above) fails with EINVAL; such a descriptor of
// `beside` is not waited on.
WaitOutcome WaitForInput(int terminal, int wake, int timeoutMs,
                         WaitMethod method = TerminalWaitMethod(),
                         std::span<const BackgroundWatch> beside = {});

// Waits until `terminal` takes more output (a non-blocking write said EAGAIN).
WaitOutcome WaitForOutputRoom(int terminal, WaitMethod method = TerminalWaitMethod());
