// The seam under the terminal device: what it needs of the terminal and of
// the process's signals. The device's logic (keys held while the terminal is
// too small, the size notice, repaints, the Break key, job control, the ways
// it ends) runs on a port only, so tests play it on a terminal in memory
// (tests/support/memory_terminal.h) as the program plays it on the
// controlling terminal (terminal/tty_port.h).
//
// A port carries bytes, sizes, signals and time; every decision is the
// device's. The clock is the port's too, as the key decoder is told the time
// and never reads a clock itself.
#pragma once

#include <cerrno>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "console/background_work.h"

#include "terminal/late_input.h"
#include "terminal/monotonic_clock.h"
#include "terminal/terminal_capabilities.h"

struct TerminalSize {
  int columns = 0;
  int rows = 0;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

// The signals that arrived since they were last taken.
struct PendingSignals {
  int endSignal = 0;  // the first ending signal, 0 for none
  bool breakKey = false;
  bool stop = false;
  bool continued = false;
  bool resized = false;
};

// What one wait for input brought.
struct PortInput {
  enum class Kind : std::uint8_t {
    Bytes,       // `bytes` were read
    TimedOut,    // the deadline passed first
    Woken,       // a signal arrived, or the wait was interrupted
    Ended,       // the terminal is gone: end of input, hung up
    ReadFailed,  // `error` says why
    WaitFailed,  // `error` says why
  };
  Kind kind = Kind::Woken;
  std::string_view bytes = {};  // valid until the next wait
  int error = 0;
};

// The errors that mean the terminal went away (hung up, its device removed)
// rather than that an operation on it failed.
inline bool TerminalGone(int err) {
  return err == EIO || err == ENXIO || err == ENODEV;
}

class TerminalPort {
 public:
  virtual ~TerminalPort() = default;

  // Milliseconds on a monotonic clock.
  virtual Milliseconds Now() = 0;

  // Waits for bytes from the terminal or a signal, until `deadline` (on Now's
  // clock; none: as long as it takes).
  virtual PortInput Wait(std::optional<Milliseconds> deadline) = 0;

  // Wait, and also until one of `beside` (the program's background work) is
  // ready, which is Woken. A port in memory has no such descriptors.
  virtual PortInput WaitBeside(std::optional<Milliseconds> deadline,
                               std::span<const BackgroundWatch> beside) {
    (void)beside;
    return Wait(deadline);
  }

  // Writes all of `bytes`; false with errno set when the terminal fails.
  virtual bool Write(std::string_view bytes) = 0;

  // What giving the settings back waits for (terminal/late_input.h): one
  // answer for kLateInputPatience until told.
  virtual void SetLateInputWait(LateInputWait wait) = 0;

  // The terminal's size; 80 x 25 when it does not tell.
  virtual TerminalSize Size() = 0;

  // What arrived since the last call.
  virtual PendingSignals TakeSignals() = 0;

  // Raw mode, and the settings found at the first take given back.
  virtual void TakeSettings() = 0;
  virtual void GiveBackSettings() = 0;

  // The bytes that enter the full screen, to be sent with the next frame;
  // leaving sends the bytes that undo them.
  virtual std::string EnterFullScreen(const TerminalCapabilities& capabilities) = 0;
  virtual void LeaveFullScreen() = 0;
  virtual bool InFullScreen() const = 0;

  // The program's signal handlers in, and those found put back. Installing
  // fails (false, errno set) when the signals cannot be caught.
  virtual bool InstallSignals() = 0;
  virtual void RemoveSignals() = 0;

  // Whether the program may stop itself (SIGTSTP was not ignored at start).
  virtual bool JobControlAvailable() const = 0;

  // Stops the whole process group, as the terminal's suspend key would;
  // returns once it is continued.
  virtual void StopProcessGroup() = 0;
};
