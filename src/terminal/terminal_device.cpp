#include "terminal/terminal_device.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <deque>
#include <optional>
#include <string>

#include "console/console_device.h"
#include "dos/failure.h"
#include "dos/standard_streams.h"
#include "terminal/key_decoder.h"
#include "terminal/terminal_capabilities.h"
#include "terminal/terminal_output.h"
#include "terminal/terminal_session.h"
#include "terminal/terminal_signals.h"

namespace {

using failure_place::kReadTerminal;
using failure_place::kWaitForKeys;
using failure_place::kWriteTerminal;

constexpr int kNoTerminalStatus = 1;
constexpr std::uint8_t kCtrlZ = 26;

Milliseconds Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Milliseconds>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

bool TerminalGone(int err) {
  return err == EIO || err == ENXIO || err == ENODEV;
}

class TerminalDevice final : public ConsoleDevice {
 public:
  TerminalDevice(TerminalSession& session, TerminalCapabilities capabilities)
      : session_(session),
        capabilities_(std::move(capabilities)),
        style_(StyleFor(capabilities_)),
        decoder_(capabilities_.keys, capabilities_.utf8, capabilities_.escapeDelay) {
    out_.reserve(16384);
  }

  // False with errno set when the signal handlers cannot be set up.
  bool Start() {
    if (!InstallTerminalSignals()) return false;
    session_.TakeSettings();
    return true;
  }

  KeyPress ReadKeyPress(const ScreenMemoryRecord& screen) override {
    bool shown = false;
    for (;;) {
      HandleSignals();
      if (!shown || repaint_) {
        Present(screen);
        shown = true;
        repaint_ = false;
      }
      if (breakPending_) {
        breakPending_ = false;
        return KeyPress::Break();
      }
      if (decoder_.HasKey()) {
        const KeyPress key = decoder_.TakeKey();
        if (key == KeyPress::Character(kCtrlZ) && JobControlAvailable()) {
          StopForJobControl();
          continue;
        }
        if (key.kind == KeyPress::Kind::Break) {
          held_.clear();  // Ctrl-Break empties the keyboard buffer
          return key;
        }
        held_.push_back(key);
      }
      // Keys typed while the screen cannot be shown (the size notice is up)
      // wait until it can: none is lost, and none acts on a menu the user
      // cannot see.
      if (!held_.empty() && !noticeFor_) {
        const KeyPress key = held_.front();
        held_.pop_front();
        return key;
      }
      if (decoder_.HasKey()) continue;
      WaitForInput();
    }
  }

  void DiscardTypeAhead() override {
    decoder_.Clear();
    held_.clear();
    tcflush(session_.Descriptor(), TCIFLUSH);
  }

  void Suspend() override {
    if (state_ != State::Active) return;
    GiveBack(true);
    state_ = State::Suspended;
  }

  void Resume() override {
    if (state_ != State::Suspended) return;
    InstallTerminalSignals();
    session_.TakeSettings();
    state_ = State::Active;
  }

  void Close(std::string_view closingText) override {
    if (state_ == State::Closed) return;
    const bool active = state_ == State::Active;
    state_ = State::Closed;
    // Still in raw mode the text goes out byte for byte ("\r\n", not
    // "\r\r\n"); after Suspend the user's own settings apply, as to any output.
    GiveBack(active, endedBySignal_ ? std::string_view{} : closingText);
  }

 private:
  enum class State { Active, Suspended, Closed };

  [[noreturn]] void EndBySignal(int signal) {
    endedBySignal_ = true;
    throw ProgramEnd{128 + signal};
  }

  // Leaves the full screen, puts `closingText` on the normal screen, then
  // gives the settings and the signal handlers back (those only if held).
  void GiveBack(bool held, std::string_view closingText = {}) {
    const bool drawnOnNormalScreen =
        session_.InFullScreen() && capabilities_.enterAltScreen.empty();
    session_.LeaveFullScreen();
    if (!closingText.empty()) {
      std::string text;
      // Without an alternate screen the menu is still there: the closing
      // text stands on a cleared screen, as the console wrote it.
      if (drawnOnNormalScreen) text = "\x1b[H\x1b[2J";
      text += TextForTerminal(closingText, style_.glyphs);
      session_.Write(text);
    }
    if (!held) return;
    session_.GiveBackSettings();
    RemoveTerminalSignals();
    sent_.Invalidate();
  }

  void HandleSignals() {
    const PendingSignals pending = TakePendingSignals();
    if (pending.endSignal != 0) EndBySignal(pending.endSignal);
    if (pending.breakKey) breakPending_ = true;
    if (pending.stop) StopForJobControl();
    if (pending.continued) {
      // Stopped by someone else: the shell may have changed the settings and
      // written over the screen.
      session_.TakeSettings();
      Repaint();
    }
    if (pending.resized) Repaint();
  }

  void Repaint() {
    sent_.Invalidate();
    noticeFor_.reset();
    repaint_ = true;
  }

  // Ctrl-Z or SIGTSTP: the terminal goes back to the shell and the whole
  // process group stops, as the terminal's own suspend key would do it.
  void StopForJobControl() {
    session_.LeaveFullScreen();
    session_.GiveBackSettings();
    UseDefaultStopAction(true);
    kill(0, SIGTSTP);
    // Continued (fg): take the terminal again and draw everything anew.
    UseDefaultStopAction(false);
    session_.TakeSettings();
    Repaint();
  }

  void Present(const ScreenMemoryRecord& screen) {
    out_.clear();
    if (!session_.InFullScreen()) {
      out_ += session_.EnterFullScreen(capabilities_);
      sent_.Invalidate();
      noticeFor_.reset();
    }
    const TerminalSize size = session_.Size();
    if (size.columns < kScreenColumns || size.rows < kScreenRows) {
      if (noticeFor_ != size) AppendTooSmallNotice(size.columns, size.rows, sent_, out_);
      noticeFor_ = size;
    } else {
      if (noticeFor_) sent_.Invalidate();
      noticeFor_.reset();
      AppendFrame(screen, style_, sent_, out_);
    }
    if (out_.empty()) return;
    if (!session_.Write(out_)) {
      const int err = errno;
      if (TerminalGone(err)) EndBySignal(SIGHUP);
      RaiseSystemError(err, true, kWriteTerminal, "cannot write to the terminal");
    }
  }

  void WaitForInput() {
    const std::optional<Milliseconds> deadline = decoder_.Deadline();
    const int timeout =
        deadline ? static_cast<int>(std::max<Milliseconds>(*deadline - Now(), 0)) : -1;
    pollfd ready[2] = {{session_.Descriptor(), POLLIN, 0}, {SignalWakeDescriptor(), POLLIN, 0}};
    const int count = poll(ready, 2, timeout);
    if (count < 0) {
      if (errno == EINTR) return;
      RaiseSystemError(errno, false, kWaitForKeys, "cannot wait for keys");
    }
    if (count == 0) {
      decoder_.Expire(Now());
      return;
    }
    // POLLNVAL too: reading then fails and ends the program instead of a busy loop.
    if ((ready[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) == 0) return;
    char bytes[256];
    const ssize_t got = read(session_.Descriptor(), bytes, sizeof bytes);
    if (got > 0) {
      decoder_.Feed(std::string_view(bytes, static_cast<std::size_t>(got)), Now());
    } else if (got == 0 || TerminalGone(errno)) {
      EndBySignal(SIGHUP);
    } else if (errno != EINTR && errno != EAGAIN) {
      RaiseSystemError(errno, false, kReadTerminal, "cannot read the terminal");
    }
  }

  TerminalSession& session_;
  TerminalCapabilities capabilities_;
  OutputStyle style_;
  KeyDecoder decoder_;
  std::deque<KeyPress> held_;  // keys read, waiting for the screen to fit
  SentFrame sent_;
  std::string out_;
  std::optional<TerminalSize> noticeFor_;  // the size the notice was shown for
  State state_ = State::Active;
  bool repaint_ = false;
  bool breakPending_ = false;
  bool endedBySignal_ = false;
};

}  // namespace

int RunOnTerminal(int (*program)()) {
  TerminalSession session;
  if (!session.Open()) {
    WriteStandardError(std::string("fstarter: no terminal: cannot open /dev/tty: ") +
                       std::strerror(errno) +
                       "\nfstarter: run it in a terminal window, on the console or over ssh -t\n");
    return kNoTerminalStatus;
  }
  TerminalDevice device(session, ReadTerminalCapabilities(session.Descriptor()));
  if (!device.Start()) {
    WriteStandardError(std::string("fstarter: cannot set up the signal handlers: ") +
                       std::strerror(errno) + "\n");
    return kNoTerminalStatus;
  }
  int status = 0;
  try {
    AttachConsoleDevice(&device);
    status = program();
  } catch (...) {
    // Whatever escapes the program still finds the terminal given back.
    device.Close({});
    AttachConsoleDevice(nullptr);
    throw;
  }
  device.Close({});
  AttachConsoleDevice(nullptr);
  return status;
}
