// A signal ignored for as long as one of these lives: around the launcher's
// run (Ctrl-C and Ctrl-\ are the launcher's then, as a shell lets them be)
// and around a write to a standard stream (a reader that is gone must not
// end the program before its other line and its status).
#pragma once

#include <csignal>

class IgnoredSignal {
 public:
  explicit IgnoredSignal(int number) : signalNumber_(number) {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    restore_ = sigaction(signalNumber_, &ignore, &previous_) == 0;
  }
  ~IgnoredSignal() {
    if (restore_) sigaction(signalNumber_, &previous_, nullptr);
  }
  IgnoredSignal(const IgnoredSignal&) = delete;
  IgnoredSignal& operator=(const IgnoredSignal&) = delete;

 private:
  int signalNumber_;
  bool restore_ = false;
  struct sigaction previous_ {};
};
