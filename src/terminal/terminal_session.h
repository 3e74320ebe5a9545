// The controlling terminal: opened as /dev/tty (never standard output, which
// carries only the runtime error line), its settings, its modes and its size.
//
// Taking the terminal: raw mode (no echo, no line editing, keys such as
// Ctrl-C and Ctrl-Z arrive as bytes, no output processing). Entering the full
// screen: xterm's "meta sends escape" (saved first, so Alt+key arrives as ESC
// and the key) and the alternate screen. Giving it back undoes each exactly:
// colours reset, the screen cleared (for a terminal that ignores the switch
// to the alternate screen), cursor shown, alternate screen left, the mode put
// back as saved, late input drained (terminal/late_input.h), and the
// settings as found. A crash signal on the way gets
// the same bytes and settings through the signal module.
#pragma once

#include <termios.h>

#include <string>
#include <string_view>

#include "dos/owned_descriptor.h"
#include "terminal/late_input.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_port.h"

class TerminalSession {
 public:
  TerminalSession() = default;
  ~TerminalSession();
  TerminalSession(const TerminalSession&) = delete;
  TerminalSession& operator=(const TerminalSession&) = delete;

  // Opens /dev/tty, close-on-exec. False with errno set when there is none.
  bool Open();
  int Descriptor() const { return fd_.Get(); }

  // Raw mode. The settings found the first time are those given back.
  void TakeSettings();
  // Drains late input as the last SetLateInputWait said, then puts the
  // settings found back.
  void GiveBackSettings();
  void SetLateInputWait(LateInputWait wait) { lateWait_ = wait; }

  // The bytes that enter the full screen, to be sent with the first frame.
  std::string EnterFullScreen(const TerminalCapabilities& capabilities);
  // Sends the bytes that leave it. Without an alternate screen the cursor
  // goes below the screen's last row.
  void LeaveFullScreen();
  bool InFullScreen() const { return fullScreen_; }

  // Writes all of `bytes`; false with errno set when the terminal fails.
  bool Write(std::string_view bytes);

  // The terminal's size; 80 x 25 when it does not tell.
  TerminalSize Size() const;

 private:
  OwnedDescriptor fd_;
  bool raw_ = false;
  LateInputWait lateWait_;
  termios found_{};
  bool fullScreen_ = false;
  bool hasAltScreen_ = false;
  std::string leaveBytes_;
};
