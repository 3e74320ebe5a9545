// The terminal device: shows the screen memory on the controlling terminal
// and turns what the terminal sends into PC key codes.
//
// The device works on a terminal port (terminal_port.h): the controlling
// terminal in the program, one in memory in tests.
//
// Each wait for a key sends one frame (only what changed since the last),
// then waits on the port for bytes or a signal. The 80 x 25 screen stands
// at the top left of a larger terminal; a smaller one shows a one-line notice
// until it is resized to fit, while keys are still read. Every resize, and a
// return from a stop (Ctrl-Z, SIGTSTP), repaints the whole screen.
//
// Ends: the device gives the terminal back exactly as it was found on every
// way out (ESC, a message, a runtime error, Ctrl-C, an ending signal, an
// exception) and leaves the console's closing text standing on the normal
// screen. Ctrl-C is the Break key. An ending signal (SIGTERM, SIGHUP,
// SIGQUIT, SIGPIPE and every other whose default would end the process:
// terminal/terminal_signals.h) ends the program with status 128 + the
// signal, without a closing text; a terminal that goes away (end of input)
// ends it as SIGHUP would.
//
// PollKeyPress shows the screen and takes a key that is there as
// ReadKeyPress would, without waiting for one; a lone ESC becomes a key once
// its escape delay has passed on a later look.
//
// Under a UTF-8 locale, with the first frame, the device asks whether the
// terminal draws East-Asian ambiguous glyphs (box drawing) two columns wide,
// and draws in plain ASCII once it answers so (terminal/ambiguous_width.h);
// the first frame never waits for the answer.
//
// A terminal wide enough shows the console's side panel to the right of the
// screen with every frame (terminal_output.h).
//
// An ending signal that arrives while the terminal is given back (the wait
// for its answers) ends that wait at once: at Suspend the program ends
// there, and at the close its status becomes 128 + the signal.
//
// While the program is busy, BreakArrived looks for an ending signal or the
// Break key among what arrived, without waiting and without showing a frame.
//
// Around the launcher: Suspend gives the user's terminal state back exactly
// (settings, modes, cursor shown, alternate screen left, the signal handlers
// found at start); Resume first undoes the screen modes a launcher may have
// left on (terminal_modes.h), then takes raw mode and the handlers back but
// not the alternate screen, which is entered again only when a frame is next
// shown, so the closing text after the launcher stands where the launcher
// left the cursor.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/console_device.h"
#include "console/screen_memory.h"
#include "terminal/key_decoder.h"
#include "terminal/startup_answers.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_port.h"

class TerminalDevice final : public ConsoleDevice {
 public:
  TerminalDevice(TerminalPort& port, TerminalCapabilities capabilities);

  // Takes the terminal: the signal handlers and raw mode. False with errno
  // set when the signal handlers cannot be set up.
  bool Start();

  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override;
  std::optional<KeyPress> PollKeyPress(const ScreenMemoryRecord& screen) override;
  bool BreakArrived() override;
  // Beside the screen when the terminal is at least 80 + kLeastPanelColumns
  // wide and the screen fits: the columns after the gap, all the rows.
  PanelRoom SidePanelRoom() override;
  void Suspend() override;
  void Resume() override;
  void Close(std::string_view closingText) override;

  // The ending signal that arrived as the terminal was given back at the
  // close (during the wait for its answers, say), when no signal had ended
  // the program before; 0 for none. The program's status becomes 128 + it.
  int EndSignalAtClose() const { return endedBySignal_ ? 0 : lateEndSignal_; }

 private:
  enum class State { Active, Suspended, Closed };

  [[noreturn]] void EndBySignal(int signal);
  void GiveBack(bool held, std::string_view closingText = {});
  void HandleSignals();
  void Repaint();
  bool KeyReady() const;
  void DrainReadable();
  bool TakeStopKey();
  void StopForJobControl();
  void Present(const ScreenMemoryRecord& screen);
  void AskWithFirstFrame(const TerminalSize& size);
  void TakeStartupAnswers(std::string_view bytes);
  void GiveBackSettings();
  void Send(std::string_view bytes);
  bool TakeInput(const PortInput& input);
  bool WaitForInput();
  bool ServeBackground();

  TerminalPort& port_;
  TerminalCapabilities capabilities_;
  OutputStyle style_;
  KeyDecoder decoder_;
  SentFrame sent_;
  std::string out_;
  std::optional<TerminalSize> noticeFor_;  // the size the notice was shown for
  State state_ = State::Active;
  bool repaint_ = false;
  bool relayOut_ = false;  // the room beside the screen may have changed
  bool endedBySignal_ = false;
  int lateEndSignal_ = 0;  // arrived as the terminal was given back
  bool asked_ = false;     // the questions sent with the first frame (startup_answers.h)
  StartupAnswers answers_;
  Milliseconds askedAt_ = 0;
};
