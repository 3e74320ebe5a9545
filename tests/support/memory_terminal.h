// A terminal in memory for tests of the terminal device: a test queues what
// the terminal and the process are to receive (bytes, resizes, signals), each
// a number of milliseconds after the one before on the port's own clock, and
// reads back what the device wrote and did. No tty, no signal handlers, no
// sleeping: a delay is a step of the clock.
//
// The device takes one queued event per wait, so a key typed in the queue
// arrives only when the device waits for it, or looks without waiting once
// its time has come; Raise() is a signal arriving while the program is busy.
// When the queue runs out the terminal hangs up, as a closed terminal window
// does (end of input), at the next wait; a look without waiting finds
// nothing.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/late_input.h"
#include "terminal/terminal_port.h"

class MemoryTerminal final : public TerminalPort {
 public:
  explicit MemoryTerminal(TerminalSize size = {80, 25}, bool jobControl = true);

  // What arrives next, `after` milliseconds after the event queued before.
  void Type(std::string_view bytes, Milliseconds after = 0);
  void Resize(int columns, int rows, Milliseconds after = 0);  // with its SIGWINCH
  void Signal(int signal, Milliseconds after = 0);
  // A signal that arrives now, before the device next looks.
  void Raise(int signal);
  // A signal that arrives while the program is busy, just before the
  // `look`-th time (from 1) the device looks for input without waiting.
  void RaiseAtLook(int look, int signal) {
    raiseAtLook_ = look;
    raiseSignal_ = signal;
  }
  // From now on every write fails with `err`.
  void FailWrites(int err) { writeError_ = err; }
  // From now on every write takes `time` on the clock, as over a slow link
  // whose buffer is full: what is typed meanwhile waits to be read.
  void SlowWrites(Milliseconds time) { writeTime_ = time; }

  // What giving the settings back waited for, the last time.
  LateInputWait LateWait() const { return lateWait_; }

  // Every write the device made, one entry per write.
  const std::vector<std::string>& Writes() const { return writes_; }
  bool Raw() const { return raw_; }
  bool SignalsInstalled() const { return signalsInstalled_; }
  int Stops() const { return stops_; }
  // The terminal as the shell found it while the program was stopped.
  bool RawWhileStopped() const { return rawWhileStopped_; }
  bool FullScreenWhileStopped() const { return fullScreenWhileStopped_; }
  std::size_t EventsLeft() const { return events_.size(); }

  Milliseconds Now() override { return now_; }
  PortInput Wait(std::optional<Milliseconds> deadline) override;
  bool Write(std::string_view bytes) override;
  void SetLateInputWait(LateInputWait wait) override { lateWait_ = wait; }
  TerminalSize Size() override { return size_; }
  PendingSignals TakeSignals() override;
  void TakeSettings() override { raw_ = true; }
  void GiveBackSettings() override { raw_ = false; }
  std::string EnterFullScreen(const TerminalCapabilities& capabilities) override;
  void LeaveFullScreen() override;
  bool InFullScreen() const override { return fullScreen_; }
  bool InstallSignals() override;
  void RemoveSignals() override { signalsInstalled_ = false; }
  bool JobControlAvailable() const override { return jobControl_; }
  void StopProcessGroup() override;

 private:
  struct Event {
    Milliseconds at;
    std::string bytes;  // typed
    TerminalSize size;  // resized to, when columns > 0
    int signal = 0;
  };
  void Queue(Event event, Milliseconds after);

  TerminalSize size_;
  bool jobControl_;
  std::deque<Event> events_;
  Milliseconds queuedUntil_ = 0;
  Milliseconds now_ = 0;
  std::string read_;
  PendingSignals pending_;
  std::vector<std::string> writes_;
  LateInputWait lateWait_;
  int writeError_ = 0;
  Milliseconds writeTime_ = 0;
  int looks_ = 0;
  int raiseAtLook_ = 0;
  int raiseSignal_ = 0;
  std::string leaveBytes_;
  bool raw_ = false;
  bool fullScreen_ = false;
  bool signalsInstalled_ = false;
  int stops_ = 0;
  bool rawWhileStopped_ = false;
  bool fullScreenWhileStopped_ = false;
};
