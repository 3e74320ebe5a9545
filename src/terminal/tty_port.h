// The terminal port of the program: the controlling terminal (/dev/tty,
// through the terminal session) and the signal module's wake-up pipe, waited
// on together.
#pragma once

#include <array>

#include "terminal/late_input.h"
#include "terminal/terminal_port.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_signals.h"

class TtyPort final : public TerminalPort {
 public:
  // Opens /dev/tty. False with errno set when there is none.
  bool Open() { return session_.Open(); }
  int Descriptor() const { return session_.Descriptor(); }

  Milliseconds Now() override;
  PortInput Wait(std::optional<Milliseconds> deadline) override;
  PortInput WaitBeside(std::optional<Milliseconds> deadline,
                       std::span<const BackgroundWatch> beside) override;
  bool Write(std::string_view bytes) override { return session_.Write(bytes); }
  void SetLateInputWait(LateInputWait wait) override { session_.SetLateInputWait(wait); }
  TerminalSize Size() override { return session_.Size(); }
  PendingSignals TakeSignals() override;

  void TakeSettings() override { session_.TakeSettings(); }
  void GiveBackSettings() override { session_.GiveBackSettings(); }
  std::string EnterFullScreen(const TerminalCapabilities& capabilities) override {
    return session_.EnterFullScreen(capabilities);
  }
  void LeaveFullScreen() override { session_.LeaveFullScreen(); }
  bool InFullScreen() const override { return session_.InFullScreen(); }

  bool InstallSignals() override;
  void RemoveSignals() override;
  bool JobControlAvailable() const override;
  void StopProcessGroup() override;

 private:
  TerminalSession session_;
  std::array<char, 256> bytes_{};
};
